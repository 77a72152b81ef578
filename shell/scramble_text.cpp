#include "shell/scramble_text.h"

namespace tarvos {

namespace {

// Shifts every byte of text by the key's byte at the same place, the key repeating,
// handling the window's events once per byte.
template<typename Shift>
std::string ShiftBytes(const std::string& text, const std::string& key, EventPump& events, Shift shift)
{
    std::string result;
    result.reserve(text.size());
    std::string::size_type p = 0;
    for (const char c : text) {
        events.processPendingEvents();
        const int k = static_cast<unsigned char>(key[p]);
        p = (p + 1) % key.size();
        result += static_cast<char>(shift(static_cast<unsigned char>(c), k));
    }
    return result;
}

} // namespace

std::string ScrambleText(const std::string& text, const std::string& key, EventPump& events)
{
    return ShiftBytes(text, key, events, [](int c, int k) { return c + k > 255 ? c + k - 255 : c + k; });
}

std::string UnscrambleText(const std::string& text, const std::string& key, EventPump& events)
{
    return ShiftBytes(text, key, events, [](int c, int k) { return c - k < 1 ? c - k + 255 : c - k; });
}

} // namespace tarvos
