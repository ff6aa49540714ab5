/*
 * Paints an installation report into a PDF held in memory and hands the finished bytes to the file
 * store. Painting and writing are separate steps, so a failed painting never touches the target
 * path.
 */
#include "platform/files/qt_pdf_report_writer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include "utils/global_var.h"

namespace ixa {
namespace {

// The whole document, or nothing when Qt could not produce it.
std::optional<QByteArray> renderReport(const InstallationReport& report, const ReportLook& look) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer completes the document in its destructor, so the inner scope has to end before
    // the buffer is closed and the bytes are read.
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromStdString(report.title + " - " + report.deviceName));
    if (!paintInstallationReport(writer, report, look)) return std::nullopt;
  }
  buffer.close();
  if (pdf.isEmpty()) return std::nullopt;
  return pdf;
}

}  // namespace

FileWriteResult QtPdfReportWriter::writeReport(const std::string& path,
                                               const InstallationReport& report) {
  // A plain QCoreApplication fails this cast as well, since it brings no font support.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    return FileWriteResult::failure("Cannot create the PDF report " + path +
                                    ": no QGuiApplication is running");
  }
  const auto pdf = renderReport(report, look_ ? *look_ : reportLookOf(FlavorDefaults()));
  if (!pdf) {
    return FileWriteResult::failure("Cannot create the PDF report " + path +
                                    ": the PDF writer failed");
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(pdf->constData());
  return files_.writeAll(path, {data, static_cast<std::size_t>(pdf->size())});
}

}  // namespace ixa
