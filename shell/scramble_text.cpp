#include "shell/scramble_text.h"

namespace {

// The code as a number from 0 to 255, whatever the signedness of char.
int Code(char c)
{
    return static_cast<unsigned char>(c);
}

} // namespace

std::string ScrambleText(const std::string& text, const std::string& key, EventPump& events)
{
    std::string result;
    result.reserve(text.size());
    std::string::size_type p = 0;
    for (const char c : text) {
        events.processPendingEvents();
        const int k = Code(key[p]);
        p = (p + 1) % key.size();
        int v = Code(c) + k;
        if (v > 255)
            v -= 255;
        result += static_cast<char>(v);
    }
    return result;
}

std::string UnscrambleText(const std::string& text, const std::string& key, EventPump& events)
{
    std::string result;
    result.reserve(text.size());
    std::string::size_type p = 0;
    for (const char c : text) {
        events.processPendingEvents();
        const int k = Code(key[p]);
        int v = Code(c) - k;
        if (v < 1)
            v += 255;
        result += static_cast<char>(v);
        p = (p + 1) % key.size();
    }
    return result;
}
