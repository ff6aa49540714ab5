// The icon font's web copies, left out of this process's fontconfig: the installed font is then
// found in its TrueType file only, the one FreeType opens without unpacking it.
#include "platform/fonts/icon_font_copies.h"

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

TEST(IconFontCopies, OnlyTheTrueTypeFileIsLeftAndOtherFontsStay) {
  ASSERT_TRUE(rejectWebCopiesOfIconFont());
  const std::vector<std::string> icons = filesOfFamily("Material Icons");
  ASSERT_FALSE(icons.empty());
  for (const std::string& file : icons) EXPECT_TRUE(file.ends_with(".ttf")) << file;
  EXPECT_FALSE(filesOfFamily("DejaVu Sans").empty());
}

}  // namespace
}  // namespace ixa
