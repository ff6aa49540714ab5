/*
 * Supplies the NFC side of the screens: tag access from a replaceable process-wide factory, an
 * NfcBloc tied to Qt's event loop, and the options of the approach dialog. A new factory affects
 * only accesses made after it is set.
 */
#include "ui/widgets/collaudo_widgets/collaudo_nfc.h"

#include <QPointer>
#include <QTimer>

#include "i18n/strings.h"
#include "nfc/nfc_unavailable_tag_access.h"
#include "platform/qt_poster.h"
#include "utils/global_var.h"

namespace ixa::ui {

namespace {

// Built on first use, so a caller does not depend on the order of static initialisation; it starts
// out empty.
CollaudoTagAccessFactory& factory() {
  static CollaudoTagAccessFactory instance;
  return instance;
}

}  // namespace

void setCollaudoTagAccessFactory(CollaudoTagAccessFactory f) { factory() = std::move(f); }

std::shared_ptr<NfcTagAccess> makeCollaudoTagAccess(QObject* context) {
  if (factory()) return factory()(context);
  return std::make_shared<NfcUnavailableTagAccess>(qtPoster(context));
}

PostDelayedFn qtDelayedPoster(QObject* context) {
  const QPointer<QObject> guard(context);
  // The pointer turns null with the context, so later calls are dropped; a timer already pending
  // is dropped by Qt, as the context is also its receiver.
  return [guard](std::chrono::milliseconds delay, Task task) {
    if (guard) QTimer::singleShot(delay, guard.data(), std::move(task));
  };
}

std::unique_ptr<NfcBloc> makeCollaudoNfcBloc(QObject* context,
                                             std::shared_ptr<NfcTagAccess> tagAccess) {
  // The services are filled by position, so their order must match the struct.
  return std::make_unique<NfcBloc>(
      qtPoster(context),
      NfcBlocServices{std::move(tagAccess), qtDelayedPoster(context), {}, {}, {}, {}});
}

WaitAlertOptions approachDialog(const QString& message, const QColor& background,
                                const QColor& foreground, bool spinner) {
  return WaitAlertOptions{QString::fromStdString(t().stayclosetodevice()),
                          message,
                          spinner,
                          background,
                          foreground,
                          QString::fromStdString(FlavorDefaults().assetDspApproach)};
}

}  // namespace ixa::ui
