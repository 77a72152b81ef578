#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <cstdint>

namespace tarvos {

// Builds a file's digest from its bytes, read in parts: FNV-1a over 64 bits, which tells
// apart the files a run made from those put at their names since. It is no proof that
// two files hold the same bytes: a removal compares the bytes themselves.
class DigestBuilder
{
public:
    void add(const char* bytes, std::size_t count);
    ContentDigest digest() const { return {m_size, m_hash}; }

private:
    std::int64_t m_size = 0;
    std::uint64_t m_hash = 14695981039346656037ull;
};

} // namespace tarvos
