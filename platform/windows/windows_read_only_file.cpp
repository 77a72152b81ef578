#include "platform/read_only_file.h"

#include "platform/platform_error.h"
#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_path.h"

#include <algorithm>

namespace tarvos {

namespace {

// Where an empty file maps to: Windows maps no file of zero bytes.
const std::byte NoBytes[1] {};

// ReadFile counts in DWORDs.
constexpr std::size_t MostPerRead = 1u << 30;

} // namespace

struct ReadOnlyFile::Opened
{
    explicit Opened(WindowsHandle handle)
        : file(std::move(handle))
    {
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened()
    {
        if (view)
            UnmapViewOfFile(view);
    }

    WindowsHandle file;
    void* view = nullptr;
};

// Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open. A named pipe opens at once
// or not at all (a busy one refuses), and is then let go by its type, as is a console or
// another device; a volume is of the disk's type, but has no size to ask.
ReadOnlyFile::ReadOnlyFile(const std::string& path)
{
    try {
        WindowsHandle file = OpenShared(WidePath(path), GENERIC_READ, 0);
        LARGE_INTEGER size {};
        if (!file.isOpen() || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size))
            return;
        m_opened = std::make_unique<Opened>(std::move(file));
        m_size = size.QuadPart;
    } catch (const PlatformError&) {
        // A name or path longer than Windows takes names no file.
    }
}

ReadOnlyFile::~ReadOnlyFile() = default;

// ReadFile reads at the offset given; on a handle opened without FILE_FLAG_OVERLAPPED it
// also moves the handle's position, which nothing here uses.
ReadOnlyFile::Reading ReadOnlyFile::readAt(std::int64_t offset, void* buffer, std::size_t count) const
{
    Reading reading;
    if (offset < 0)
        reading.error = ERROR_NEGATIVE_SEEK;
    while (m_opened && offset >= 0 && reading.bytes < count) {
        const auto at = static_cast<std::uint64_t>(offset) + reading.bytes;
        OVERLAPPED place {};
        place.Offset = static_cast<DWORD>(at);
        place.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        if (!ReadFile(m_opened->file.get(), static_cast<char*>(buffer) + reading.bytes,
                      static_cast<DWORD>(std::min(count - reading.bytes, MostPerRead)), &got, &place)) {
            // At an offset past the end ReadFile fails with this rather than reading nothing.
            const DWORD code = GetLastError();
            if (code != ERROR_HANDLE_EOF)
                reading.error = static_cast<int>(code);
            break;
        }
        if (got == 0)
            break;
        reading.bytes += got;
    }
    return reading;
}

const std::byte* ReadOnlyFile::map()
{
    if (!m_opened)
        return nullptr;
    if (m_size == 0)
        return NoBytes;
    if (!m_opened->view) {
        // The size is given, so a mapping of a file that has become shorter fails here, as
        // one that is read only cannot make it longer. The view keeps the mapping on its own.
        const auto bytes = static_cast<std::uint64_t>(m_size);
        const WindowsHandle mapping(CreateFileMappingW(m_opened->file.get(), nullptr, PAGE_READONLY,
                                                       static_cast<DWORD>(bytes >> 32), static_cast<DWORD>(bytes),
                                                       nullptr));
        if (!mapping.isOpen())
            return nullptr;
        m_opened->view = MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(bytes));
    }
    return static_cast<const std::byte*>(m_opened->view);
}

void ReadOnlyFile::unmap()
{
    if (m_opened && m_opened->view) {
        UnmapViewOfFile(m_opened->view);
        m_opened->view = nullptr;
    }
}

} // namespace tarvos
