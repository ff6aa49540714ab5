#include "platform/files/qt_pdf_report_writer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ixa {
namespace {

constexpr double kMarginMillimetres = 20.0;

// The whole document, or nothing when Qt could not produce it.
std::optional<QByteArray> renderReport(const QString& text) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    const QPageLayout layout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
    if (!writer.setPageLayout(layout)) return std::nullopt;
    QPainter painter;
    if (!painter.begin(&writer)) return std::nullopt;
    // The painter's origin is the top-left corner inside the margins, and the device's size
    // is the area inside them.
    painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter, text);
    if (!painter.end()) return std::nullopt;
  }
  buffer.close();
  if (pdf.isEmpty()) return std::nullopt;
  return pdf;
}

}  // namespace

FileWriteResult QtPdfReportWriter::writeReport(const std::string& path,
                                               const std::string& deviceName) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    return FileWriteResult::failure("Cannot create the PDF report " + path +
                                    ": no QGuiApplication is running");
  }
  const auto pdf = renderReport("Hello World: " + QString::fromStdString(deviceName));
  if (!pdf) {
    return FileWriteResult::failure("Cannot create the PDF report " + path +
                                    ": the PDF writer failed");
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(pdf->constData());
  return files_.writeAll(path, {data, static_cast<std::size_t>(pdf->size())});
}

}  // namespace ixa
