#include "support/mounted_image.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

bool Installed(const std::string& program)
{
    return Run("command -v " + program);
}

} // namespace

std::unique_ptr<MountedImage> MountedImage::mount(Kind kind, std::string& whyNot)
{
    const bool fat = kind == Kind::Fat;
    const std::string makeFs = fat ? "mkfs.vfat" : "mkfs.exfat";
    const std::string driver = fat ? "fusefat" : "mount.exfat-fuse";
    if (geteuid() != 0)
        whyNot = "mounting an image needs root";
    else if (access("/dev/fuse", R_OK | W_OK) != 0)
        whyNot = "FUSE is missing (/dev/fuse)";
    else if (!Installed(makeFs) || !Installed(driver))
        whyNot = makeFs + " or " + driver + " is not installed";
    if (!whyNot.empty())
        return nullptr;

    std::unique_ptr<MountedImage> image(new MountedImage);
    std::string folder = (std::filesystem::temp_directory_path() / "tarvos-card-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        whyNot = "no temporary folder";
        return nullptr;
    }
    image->m_folder = folder;
    image->m_root = folder + "/card";
    const std::string file = folder + "/card.img";
    std::filesystem::create_directory(image->m_root);
    if (!Run("truncate -s 64M '" + file + "'") || !Run(makeFs + " '" + file + "'")) {
        whyNot = makeFs + " failed";
        return nullptr;
    }
    if (fat) {
        if (!Run("fusefat -o rw+ '" + file + "' '" + image->m_root + "'"))
            whyNot = "fusefat could not mount the image";
    } else {
        // exfat-fuse run as root wants a block device.
        image->m_loopDevice = Output("losetup -f --show '" + file + "' 2>/dev/null");
        if (image->m_loopDevice.empty())
            whyNot = "no loop device for the exFAT image";
        else if (!Run("mount.exfat-fuse '" + image->m_loopDevice + "' '" + image->m_root + "'"))
            whyNot = "exfat-fuse could not mount the image";
    }
    return whyNot.empty() ? std::move(image) : nullptr;
}

MountedImage::~MountedImage()
{
    if (!m_root.empty())
        Run("umount '" + m_root + "' || fusermount -u '" + m_root + "'");
    if (!m_loopDevice.empty())
        Run("losetup -d '" + m_loopDevice + "'");
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}
