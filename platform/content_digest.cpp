/*
 * Folds each byte into a running FNV-1a hash and counts the bytes; how a file is split into parts
 * does not change the result.
 */
#include "platform/content_digest.h"

namespace tarvos {

void DigestBuilder::add(const char* bytes, std::size_t count)
{
    std::uint64_t hash = m_hash;
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    m_hash = hash;
    m_size += static_cast<std::int64_t>(count);
}

} // namespace tarvos
