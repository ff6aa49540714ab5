#pragma once
// Which of the icon font's installed copies this process sees.
//
// Debian's icon-font package installs the same font three times: TrueType, WOFF and WOFF2. Qt
// takes the copy fontconfig lists last, the WOFF2 one, which FreeType decompresses (Brotli) and
// rebuilds at every start: about a tenth of the window's first paint. Rejected for this process,
// the web copies leave the TrueType file, whose glyphs are the same.

namespace ixa {

// Sets up this process's fontconfig without the web copies. Call before the first font is
// asked for (before the QApplication); false, with fontconfig as it was, when it cannot.
bool rejectWebCopiesOfIconFont();

}  // namespace ixa
