#pragma once
// The filter map as a file: SVG (texts kept as text, so they can be searched and read back) or
// PNG, painted by FilterMapPainter as the screen paints it.
#include <QFont>
#include <cstdint>
#include <string>
#include <vector>

#include "map/filter_map.h"

namespace ixa {

enum class FilterMapFormat { Svg, Png };

// The base font of the written map at `width` pixels: its text size grows with the width, so a
// 1600 px map carries every channel label of the shipped plans.
QFont filterMapFileFont(int width);

// The map, `width` pixels wide and as high as its lanes need, in `format`. `title` names the
// SVG document. Needs a QGuiApplication (fonts).
std::vector<std::uint8_t> renderFilterMap(const FilterMap& map, int width, FilterMapFormat format,
                                          const std::string& title = {});

}  // namespace ixa
