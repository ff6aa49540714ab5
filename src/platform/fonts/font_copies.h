#pragma once
// Which installed copies of a font this process sees.
//
// Debian installs some fonts several times over, and every copy costs: Qt opens the copy
// fontconfig lists last, and fontconfig weighs every copy each time Qt sets up a font size.
// - The icon font comes as TrueType, WOFF and WOFF2. Qt took the WOFF2 copy, which FreeType
//   unpacks (Brotli) and rebuilds at every start: about a tenth of the window's first paint.
// - The 35 URW base fonts (installed with fontconfig's own configuration) come as OpenType and
//   twice as Type 1: of the 130 fonts of a plain desktop, 70 are those Type 1 copies.
// Left out for this process, each font keeps one copy with the same glyphs.

namespace ixa {

// Sets up this process's fontconfig without the duplicate copies. Call before the first font is
// asked for (before the QApplication); false, with fontconfig as it was, when it cannot.
bool leaveOutDuplicateFontCopies();

}  // namespace ixa
