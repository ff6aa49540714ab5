#pragma once
// The editor frame as plain text, in the frame's order: each group header, then one block per
// panel with the texts the panel shows. Two configurations can be compared with diff.
#include <string>

namespace ixa {

class DeviceDspManagerState;
struct SlotPanelContent;

// Rows print as "label text"; a tick or cross as "on" / "off"; a bar as its text followed by
// the filled share in percent ("-5dB [25%]"); a hidden DAB slot as one line naming it. Without
// a channel plan the text is the frame's error message.
std::string frameAsText(const DeviceDspManagerState& frame);

// One filter panel as frameAsText prints it: "#3  UHF 1  E22 -> E22", then its frequency and
// width lines, each line ending in a newline.
std::string slotPanelText(const SlotPanelContent& slot);

}  // namespace ixa
