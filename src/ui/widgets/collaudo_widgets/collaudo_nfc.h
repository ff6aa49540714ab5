#pragma once
// What the factory screens and panels need around NFC: the tag access they share, the NFC
// machine of a screen, and the look of their wait dialogs.
#include <QObject>
#include <functional>
#include <memory>

#include "nfc/bloc_nfc.h"
#include "nfc/nfc_tag_access.h"
#include "ui/dialogs/wait_alert.h"

namespace ixa::ui {

// Makes the tag access of a factory screen; `context` owns the Qt side of its answers.
using CollaudoTagAccessFactory = std::function<std::shared_ptr<NfcTagAccess>(QObject* context)>;

// Replaces the process-wide factory (empty: back to the default, a computer without NFC).
void setCollaudoTagAccessFactory(CollaudoTagAccessFactory factory);
// A tag access from the current factory.
std::shared_ptr<NfcTagAccess> makeCollaudoTagAccess(QObject* context);

// Timers of the NFC machine on Qt's loop; dropped once `context` is gone.
PostDelayedFn qtDelayedPoster(QObject* context);

// A screen's own NFC machine over `tagAccess`, with the process-wide data and headers.
std::unique_ptr<NfcBloc> makeCollaudoNfcBloc(QObject* context,
                                             std::shared_ptr<NfcTagAccess> tagAccess);

// The wait dialog shown while the reader looks for the device: title "LEAN ON DEVICE TOP",
// `message`, the flavour's DSP approach picture.
WaitAlertOptions approachDialog(const QString& message, const QColor& background,
                                const QColor& foreground, bool spinner = true);

}  // namespace ixa::ui
