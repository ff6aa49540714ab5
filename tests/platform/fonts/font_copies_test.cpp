// Duplicate font copies, left out of this process's fontconfig: the icon font is found in its
// TrueType file only (the one FreeType opens without unpacking it), the URW base fonts in their
// OpenType files only; other fonts stay.
#include "platform/fonts/font_copies.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ixa {
namespace {

std::vector<std::string> filesOfFamily(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  std::vector<std::string> files;
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
      files.emplace_back(reinterpret_cast<const char*>(file));
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return files;
}

TEST(FontCopies, OneCopyOfEachDuplicatedFontIsLeftAndOtherFontsStay) {
  ASSERT_TRUE(leaveOutDuplicateFontCopies());
  const std::vector<std::string> icons = filesOfFamily("Material Icons");
  ASSERT_FALSE(icons.empty());
  for (const std::string& file : icons) EXPECT_TRUE(file.ends_with(".ttf")) << file;
  // Where installed (with ghostscript, or as fontconfig's fonts): OpenType and twice Type 1.
  for (const char* family : {"Nimbus Sans", "Nimbus Sans Narrow", "Z003", "Standard Symbols PS"}) {
    for (const std::string& file : filesOfFamily(family))
      EXPECT_TRUE(file.ends_with(".otf")) << file;
  }
  EXPECT_FALSE(filesOfFamily("DejaVu Sans").empty());
}

}  // namespace
}  // namespace ixa
