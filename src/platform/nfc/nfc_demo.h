#pragma once
// The NFC demo (`ixa-usb --demo` in an NFC flavour): the process's reader is a simulated one and
// the user plays the hand that holds a tag to it, from the drawer. The simulated devices live as
// long as the program, so a configuration written to one is read back from it.
#include <cstdint>
#include <string>

#include "utils/global_var.h"

namespace ixa::nfc_demo {

// Turns the demo on: selects the simulated reader. Call before the first screen is built.
void start();
bool active();

// The tag now in the reader's field, for the drawer ("DSP 44", "ZEPD-02 relay", ...); empty when
// none is.
std::string holding();

// Holds the simulated device of model `modelId` to the reader; false (nothing held) when the
// flavour has no description of it.
bool holdDevice(std::int64_t modelId, const CustomDefaults& flavor);
// Holds a relay wired to the simulated device of model `wiredModelId`.
bool holdRelay(std::int64_t wiredModelId, const CustomDefaults& flavor);
// Holds a plain NDEF tag carrying `text` (language "en").
void holdTextTag(const std::string& text);
// Takes the tag away.
void takeAway();

}  // namespace ixa::nfc_demo
