/*
 * Paints a filter map into memory and returns the bytes of the finished file. The width sets the
 * font, the font sets the height, and both formats then go through the same painter.
 */
#include "platform/map/filter_map_image.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "platform/map/filter_map_painter.h"

namespace ixa {

QFont filterMapFileFont(int width) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // A width of 1600 gives 12 px; 1000 would give 8 and is raised to the floor of 9.
  font.setPixelSize(std::max(9, static_cast<int>(std::lround(width / 130.0))));
  return font;
}

std::vector<std::uint8_t> renderFilterMap(const FilterMap& map, int width, FilterMapFormat format,
                                          const std::string& title) {
  const QFont font = filterMapFileFont(width);
  const int height = static_cast<int>(std::ceil(FilterMapPainter::preferredHeight(map, font)));
  const QRectF area(0, 0, width, height);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (format == FilterMapFormat::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(96);
    svg.setSize(QSize(width, height));
    svg.setViewBox(area);
    svg.setTitle(QString::fromStdString(title));
    QPainter painter(&svg);
    FilterMapPainter(map, area, font).paint(painter);
    // The generator completes the document when painting ends, so this must come before the buffer
    // is read.
    painter.end();
  } else {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    FilterMapPainter(map, area, font).paint(painter);
    painter.end();
    // PNG is encoded only after the painter has let go of the image.
    image.save(&buffer, "PNG");
  }
  const QByteArray& bytes = buffer.data();
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size()};
}

}  // namespace ixa
