#pragma once

#include "platform/event_pump.h"

#include <string>

namespace tarvos {

// The sample record's scrambling: each byte of text is shifted by the code of the
// key's byte at the same place, the key repeating, within 1..255, so that every text of
// byte values 1..255 comes back unchanged. The window handles its pending events once
// per byte.
std::string ScrambleText(const std::string& text, const std::string& key, EventPump& events);
std::string UnscrambleText(const std::string& text, const std::string& key, EventPump& events);

} // namespace tarvos
