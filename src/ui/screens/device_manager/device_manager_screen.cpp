/*
 * Runs the screen of one device: it loads the model through a DeviceManagerBloc, draws it, and
 * turns buttons, menu entries and shortcuts into bloc events or device flows. Events go in with
 * add(); states come back to onState(), which draws and then reacts, and notices to onNotice().
 * Edits, undo, reports, writes and comparisons all work on shownModel_, which is null until the
 * first load is drawn. LOAD, READ and leaving pass guardUnsavedEdits() first. Much of the work
 * ends after a dialog closes, so those callbacks check again that the screen and the model are
 * there.
 */
#include "ui/screens/device_manager/device_manager_screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <ctime>
#include <filesystem>
#include <utility>

#include "codec/device_plan.h"
#include "diff/config_diff.h"
#include "i18n/strings.h"
#include "navigation/menu_bar_model.h"
#include "navigation/route_generator.h"
#include "nfc/nfc_unavailable_tag_access.h"
#include "platform/qt_post_delayed.h"
#include "platform/qt_poster.h"
#include "platform/report/report_painter.h"
#include "ui/app/app_context.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/report_fields_dialog.h"
#include "ui/navigation/navigator.h"
#include "ui/screens/device_manager/config_history.h"
#include "ui/screens/plan_filters/plan_filters_page.h"
#include "ui/theme/theme.h"
#include "ui/widgets/expandable_fab.h"
#include "ui/widgets/filter_map/filter_map_widget.h"
#include "ui/widgets/icon_widgets.h"
#include "ui/widgets/title_bar.h"
#include "ui/widgets/toast.h"
#include "usb/usb_utils.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/debug_console.h"

namespace ixa::ui {

namespace {

constexpr const char* kTag = "device_manager";

// The menu command each bottom-bar button runs.
MenuCommand menuCommandOf(BottomBarAction action) {
  switch (action) {
    case BottomBarAction::Load:
      return MenuCommand::OpenConfiguration;
    case BottomBarAction::Save:
      return MenuCommand::Save;
    case BottomBarAction::Pdf:
      return MenuCommand::ExportReport;
    case BottomBarAction::Password:
      return MenuCommand::ChangePassword;
    case BottomBarAction::Reset:
      return MenuCommand::Reset;
    case BottomBarAction::Read:
      return MenuCommand::Read;
    case BottomBarAction::Write:
      return MenuCommand::Write;
  }
  // Reached only by a value outside the enumerators. With no default in the switch, a compiler
  // that checks enums can report a new button that has no command yet.
  return MenuCommand::OpenConfiguration;
}

// The bottom-bar button's texts on its action (and so on its tool button and menu entry).
void labelAction(QAction* action, const BottomBarButton& button) {
  const QString shortcut =
      QKeySequence(QString::fromStdString(button.shortcut)).toString(QKeySequence::NativeText);
  // The menu shows the entry's label, the button its own (the icon text).
  action->setText(
      QString::fromStdString(menuLabel(menuEntryOf(menuCommandOf(button.action)).labelKey)));
  // An icon text of its own keeps the tool button from deriving its caption from the longer menu
  // text set above.
  action->setIconText(QString::fromStdString(button.label));
  action->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromStdString(button.label), shortcut));
}

QString manualTooltip() {
  return QStringLiteral("%1 (%2)").arg(
      QString::fromStdString(t().manual()),
      QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText));
}

// Both bloc_ and compareBloc_ are built from this, so a comparison asks for its file with the same
// chooser and reads it with the same file access and flavor as LOAD.
DeviceManagerServices servicesOf(const AppContext& context, const CustomDefaults& flavor) {
  DeviceManagerServices services;
  services.flavor = flavor;
  services.saveChooser = context.saveChooser;
  services.openChooser = context.openChooser;
  services.files = context.files;
  services.pdfWriter = context.pdfWriter;
  return services;
}

}  // namespace

// The order of construction matters. The report actions come before the bottom bar, which reuses
// exportReport_ for its PDF button. The floating button, the menu actions and history_ exist
// before bloc_ gets its listeners, because drawState() uses all three.
DeviceManagerScreen::DeviceManagerScreen(const RouteArgs& args, Navigator& navigator)
    : Page(args, navigator),
      catalogueDevice_(catalogueDeviceOf(args).value_or(OrvDevice{})),
      flavor_(routeCustomValues(args).value_or(context().flavor)) {
  setObjectName("deviceManagerScreen");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, argb(flavor_.colorText));
  setPalette(palette);
  nfcShown_ = flavor_.nfcMode;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildTitleBar();
  layout->addWidget(titleBar());

  bodyHost_ = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(bodyHost_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bodyHost_, 1);
  setBody(centredText(QString::fromStdString(t().loading()), "loadingText"));
  buildReportActions();
  buildBottomBar(layout);
  buildMenuActions();

  std::shared_ptr<NfcTagAccess> tagAccess = context().nfcTagAccess;
  // Without a tag access from the context, the NFC bloc still gets an object to talk to, one that
  // stands for NFC being unavailable, so the code after this needs no null case.
  if (!tagAccess) tagAccess = std::make_shared<NfcUnavailableTagAccess>(qtPoster(this));
  nfcBloc_ = std::make_unique<NfcBloc>(
      qtPoster(this),
      NfcBlocServices{std::move(tagAccess), qtPostDelayed(this), {}, {}, flavor_, {}});
  nfcBloc_->add(NfcEvent_StartSession{});

  flows_ = context().makeDeviceFlows ? context().makeDeviceFlows(*this)
                                     : std::make_unique<LogOnlyDeviceFlows>(*this);
  buildFab();

  // The history is a child of this screen and goes with it. It never touches shownModel_ itself:
  // it hands a model to showConfiguration() and asks editable() before each undo or redo.
  history_ = new ConfigHistory(
      *this, [this](const OrvDeviceDsp& model) { showConfiguration(model); },
      [this] { return editable(); });
  connect(history_, &ConfigHistory::cleanChanged, this, [this] { updateUnsavedMark(); });
  connect(this, &DeviceManagerScreen::modelStored, this, [this] { markClean(); });

  bloc_ = std::make_unique<DeviceManagerBloc>(qtPoster(this), servicesOf(context(), flavor_));
  bloc_->listen([this](const DeviceManagerState& state) { onState(state); });
  bloc_->listenNotices([this](const DeviceManagerNotice& notice) { onNotice(notice); });
  // The empty buffer asks for the values of the device's description. The listeners are attached
  // above, before this first event, so that its states are not missed.
  bloc_->add(LoadDevice{catalogueDevice_.deviceId, {}, args});
  hotplug_.emplace(*this, kTag, [this] { refreshAttachMark(); });

  // The guard knows the screen only through these three hooks: whether there is something to lose,
  // how to ask the user, and how to save before going on.
  UnsavedEditsGuard::Hooks hooks;
  hooks.hasUnsavedEdits = [this] { return hasUnsavedEdits(); };
  hooks.ask = [this](const UnsavedQuestion& question, std::function<void(UnsavedAnswer)> answer) {
    showUnsavedEditsAlert(this, question, std::move(answer));
  };
  hooks.save = [this](std::function<void(bool)> done) { saveThen(std::move(done)); };
  unsavedGuard_ = std::make_unique<UnsavedEditsGuard>(std::move(hooks));

  compareAction_ = new QAction(QString::fromStdString(t().compare_file()), this);
  compareAction_->setObjectName("compareWithFileAction");
  compareAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(compareAction_);
  connect(compareAction_, &QAction::triggered, this, [this] { compareWithFile(); });

  planAction_ = new QAction(QString::fromStdString(t().plan_filters()), this);
  planAction_->setObjectName("planFiltersAction");
  planAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(planAction_);
  connect(planAction_, &QAction::triggered, this, [this] { openPlanner(); });
}

// The window outlives the screen, so the event filter and the unsaved mark are taken off it first.
// Then the hotplug watch and the blocs are stopped, so that their callbacks do not reach a screen
// half destroyed. compareBloc_ exists only if a comparison was ever started.
DeviceManagerScreen::~DeviceManagerScreen() {
  if (watchedWindow_) {
    watchedWindow_->removeEventFilter(this);
    // The history ends with the screen, and its mark with it.
    watchedWindow_->setWindowModified(false);
  }
  hotplug_.reset();
  if (compareBloc_) compareBloc_->close();
  bloc_->close();
  nfcBloc_->close();
}

QWidget* DeviceManagerScreen::centredText(const QString& text, const char* name) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(scaledFont(1.4, true));
  return label;
}

// Takes a body without a place in the layout and makes it a child of bodyHost_. The old body is
// deleted later rather than here, because the change may have been started from one of its own
// handlers, which must be able to return.
void DeviceManagerScreen::setBody(QWidget* body) {
  if (body_ != nullptr) {
    bodyLayout_->removeWidget(body_);
    body_->deleteLater();
  }
  body_ = body;
  body_->setParent(bodyHost_);
  bodyLayout_->addWidget(body_);
  body_->show();
}

void DeviceManagerScreen::buildTitleBar() {
  TitleBar* bar = makeTitleBar(QString::fromStdString(catalogueDevice_.name), true);
  // For kinds without the mark attachMark_ stays null, and refreshAttachMark() then does nothing.
  if (showsAttachMark(catalogueDevice_.type)) {
    attachMark_ = makeIconLabel(AppIcon::CancelCircle, 28, colors::kDetachedMark, bar);
    attachMark_->setObjectName("attachMark");
    bar->addTrailing(attachMark_);
    refreshAttachMark();
  }
  auto* manual = makeIconButton(AppIcon::Help, 30, argb(flavor_.colorText), manualTooltip(), bar);
  manual->setAccessibleName(QString::fromStdString(t().manual()));
  manual->setObjectName("manualButton");
  // F1 belongs to the Manual action (buildMenuActions), which the button runs too.
  connect(manual, &QToolButton::clicked, this, [this] {
    // Looked up at the click, not when the button is built: the title bar is made before
    // buildMenuActions() creates the Manual action.
    if (QAction* action = commandAction(MenuCommand::Manual)) action->trigger();
  });
  bar->addTrailing(manual);
}

void DeviceManagerScreen::buildReportActions() {
  const Translations& text = t();
  const QColor ink = argb(flavor_.colorPrimary);
  const auto make = [&](const std::string& label, const QKeySequence& keys, const char* name) {
    auto* action = new QAction(iconOf(AppIcon::Pdf, 28, ink), QString::fromStdString(label), this);
    action->setShortcut(keys);
    // The shortcut works while the focus is on this screen or a child of it, so a page pushed
    // above the screen does not set it off. addAction() below is what ties the action to the
    // screen.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromStdString(label),
                                                     keys.toString(QKeySequence::NativeText)));
    action->setObjectName(name);
    addAction(action);
    return action;
  };
  exportReport_ = make(text.report_export(), QKeySequence(Qt::CTRL | Qt::Key_E), "exportReport");
  printReport_ = make(text.report_print(), QKeySequence::Print, "printReport");
  connect(exportReport_, &QAction::triggered, this, [this] { dispatch(BottomBarAction::Pdf); });
  connect(printReport_, &QAction::triggered, this, [this] { printReport(); });
}

void DeviceManagerScreen::buildBottomBar(QVBoxLayout* layout) {
  auto* bar = new QFrame(this);
  bar->setObjectName("bottomBar");
  bar->setAutoFillBackground(true);
  bar->setStyleSheet(
      QStringLiteral("QFrame#bottomBar { background: %1; border-top: 1px solid rgba(0,0,0,40); }")
          .arg(cssColor(argb(flavor_.colorText))));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 8, 4);
  const QColor ink = argb(flavor_.colorPrimary);
  for (const BottomBarButton& button : bottomBarButtons(flavor_, catalogueDevice_.type)) {
    QAction* action = nullptr;
    // A second action with the same shortcut would make the key ambiguous, and Qt then triggers
    // neither. So the PDF button borrows exportReport_ and changes just its icon text.
    if (button.action == BottomBarAction::Pdf) {
      // The PDF button is "Export report…": the same action as the menu's, under its short name.
      action = exportReport_;
      action->setIconText(QString::fromStdString(button.label));
    } else {
      action = new QAction(iconOf(button.icon, 28, ink), QString(), this);
      action->setShortcut(QKeySequence(QString::fromStdString(button.shortcut)));
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      labelAction(action, button);
      action->setObjectName(QString::fromStdString(button.name));
      addAction(action);
      connect(action, &QAction::triggered, this, [this, button] {
        logInfo(bottomBarLogLine(button), kTag);
        dispatch(button.action);
      });
    }
    // The PDF button is entered too, so action(BottomBarAction::Pdf) finds exportReport_. Buttons
    // that bottomBarButtons() leaves out for this flavor or device type have no entry, and
    // action() returns null for them.
    actions_[button.action] = action;

    auto* tool = new QToolButton(bar);
    // The tool button takes icon, icon text, tooltip and enabled state from its action, so
    // retranslate() needs to touch only the action.
    tool->setDefaultAction(action);
    tool->setObjectName(QStringLiteral("bottom_%1").arg(QString::fromStdString(button.name)));
    tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tool->setIconSize(QSize(28, 28));
    tool->setAutoRaise(true);
    tool->setFont(scaledFont(0.9, true));
    tool->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; padding: 4px 10px; }").arg(cssColor(ink)));
    tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(tool);
  }
  layout->addWidget(bar);
}

void DeviceManagerScreen::buildFab() {
  std::vector<ActionButton> buttons{
      {AppIcon::Book, tr("NFC read"), [this] { dispatchNfc(NfcAction::Read); }},
      {AppIcon::Pen, tr("NFC write"), [this] { dispatchNfc(NfcAction::Write); }},
  };
  // The floating button is a child of bodyHost_, beside the body and outside its layout. That is
  // why drawState() has to raise it again after each new body.
  fab_ = new ExpandableFab(AppIcon::Nfc, 100, std::move(buttons), argb(flavor_.colorActionButton),
                           argb(flavor_.colorPrimary), bodyHost_);
  fab_->setVisible(nfcShown_);
}

void DeviceManagerScreen::buildMenuActions() {
  // `run` may take the checked state or nothing: triggered(bool) fits both kinds of lambda. The
  // created action is stored under its command, where commandAction() and retranslate() find it.
  const auto make = [this](MenuCommand command, auto run) {
    const MenuEntry& entry = menuEntryOf(command);
    auto* action = new QAction(QString::fromStdString(menuLabel(entry.labelKey)), this);
    action->setObjectName(QStringLiteral("menuAction%1").arg(static_cast<int>(command)));
    if (!entry.keys.empty()) {
      // The key text is passed with its length, so it does not have to end in a null character.
      action->setShortcut(QKeySequence(
          QString::fromUtf8(entry.keys.data(), static_cast<qsizetype>(entry.keys.size()))));
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    action->setCheckable(entry.checkable);
    addAction(action);
    connect(action, &QAction::triggered, this, run);
    menuActions_[command] = action;
    return action;
  };
  make(MenuCommand::SaveAs, [this] {
    if (!shownModel_) return;
    logInfo("Save as", kTag);
    bloc_->add(MakeDeviceFileConfig{shownModel_, shownFile_.toStdString()});
  });
  make(MenuCommand::BackToDevices, [this] {
    // The user may answer the unsaved question much later, so the continuation holds a QPointer
    // and does nothing if the screen has gone by then.
    leave([self = QPointer<DeviceManagerScreen>(this)] {
      if (self) {
        self->navigator().popTo(std::string(kRouteDevicesBrowser), homeRouteArgs(self->flavor_));
      }
    });
  });
  make(MenuCommand::Manual, [this] { openManual(); });
  // Connected to triggered, which setChecked() does not emit. followFilterMap() can therefore copy
  // the map's folded state into the check mark without folding the map a second time.
  QAction* map = make(MenuCommand::ToggleFilterMap, [this](bool shown) {
    if (FilterMapWidget* widget = filterMap()) widget->setFolded(!shown);
  });
  map->setEnabled(false);  // until an editor with its map is shown
}

FilterMapWidget* DeviceManagerScreen::filterMap() const {
  return body_ == nullptr ? nullptr : body_->findChild<FilterMapWidget*>();
}

// Called after each new body, since every editor body brings its own map. The check mark is the
// opposite of folded: an open map is checked. The connection made here ends when that map is
// destroyed with its body. A body without a map leaves the entry disabled.
void DeviceManagerScreen::followFilterMap() {
  QAction* action = menuActions_.at(MenuCommand::ToggleFilterMap);
  FilterMapWidget* map = filterMap();
  action->setEnabled(map != nullptr);
  if (map == nullptr) return;
  action->setChecked(!map->folded());
  connect(map, &FilterMapWidget::foldedChanged, action,
          [action](bool folded) { action->setChecked(!folded); });
}

// Accepts a file only while nothing has been shown, held or failed yet; false tells the caller
// that it came too late. The path waits in firstFile_ until drawState() gets the first loaded
// model, and the file is then read over that model before anything is drawn.
bool DeviceManagerScreen::loadConfigurationFileFirst(const std::string& path) {
  if (shownModel_ || undrawnModel_ || settled_) return false;
  firstFile_ = path;
  return true;
}

void DeviceManagerScreen::loadConfigurationFile(const std::string& path) {
  if (!shownModel_) return;
  guardUnsavedEdits("LOAD", [this, path] {
    // The model is looked up when the question has been answered, not when it was asked, so the
    // load starts from what is shown at that time.
    if (shownModel_) bloc_->add(LoadDeviceFileConfig{*shownModel_, path});
  });
}

void DeviceManagerScreen::retranslate() {
  const auto reportLabel = [](QAction* report, const std::string& label) {
    report->setText(QString::fromStdString(label));
    report->setToolTip(QStringLiteral("%1 (%2)").arg(
        QString::fromStdString(label), report->shortcut().toString(QKeySequence::NativeText)));
  };
  reportLabel(exportReport_, t().report_export());
  reportLabel(printReport_, t().report_print());
  for (const BottomBarButton& button : bottomBarButtons(flavor_, catalogueDevice_.type)) {
    if (button.action == BottomBarAction::Pdf) {
      // labelAction() would put the bottom bar's texts on the shared action, so for PDF only the
      // icon text changes; its menu text and tooltip were set by reportLabel above.
      exportReport_->setIconText(QString::fromStdString(button.label));
    } else if (QAction* shown = action(button.action)) {
      labelAction(shown, button);
    }
  }
  for (const auto& [command, menuAction] : menuActions_)
    menuAction->setText(QString::fromStdString(menuLabel(menuEntryOf(command).labelKey)));
  if (auto* manual = titleBar()->findChild<QToolButton*>("manualButton")) {
    manual->setToolTip(manualTooltip());
    manual->setAccessibleName(QString::fromStdString(t().manual()));
  }
  // The body is a bare label only before a model is shown, after an error, or when there is no
  // body factory. The object name tells which text it holds.
  if (auto* label = qobject_cast<QLabel*>(body_)) {
    if (label->objectName() == QLatin1String("loadingText"))
      label->setText(QString::fromStdString(t().loading()));
    else if (label->objectName() == QLatin1String("errorText"))
      label->setText(QString::fromStdString(t().error_device_unknown()));
  }
}

QAction* DeviceManagerScreen::action(BottomBarAction which) const {
  const auto found = actions_.find(which);
  return found == actions_.end() ? nullptr : found->second;
}

// The one lookup for the menu bar, although the actions live in several places: the bottom bar's
// map, the report members, the history and menuActions_. It returns null for a command this screen
// does not offer, so callers must check. Undo and Redo read history_, which is made late in the
// constructor.
QAction* DeviceManagerScreen::commandAction(MenuCommand command) const {
  switch (command) {
    case MenuCommand::OpenConfiguration:
      return action(BottomBarAction::Load);
    case MenuCommand::Save:
      return action(BottomBarAction::Save);
    case MenuCommand::ExportReport:
      return exportReport_;
    case MenuCommand::PrintReport:
      return printReport_;
    case MenuCommand::Read:
      return action(BottomBarAction::Read);
    case MenuCommand::Write:
      return action(BottomBarAction::Write);
    case MenuCommand::ChangePassword:
      return action(BottomBarAction::Password);
    case MenuCommand::Reset:
      return action(BottomBarAction::Reset);
    case MenuCommand::Undo:
      return history_->undoAction();
    case MenuCommand::Redo:
      return history_->redoAction();
    case MenuCommand::CompareWithFile:
      return compareAction_;
    case MenuCommand::PlanFilters:
      return planAction_;
    default: {
      const auto found = menuActions_.find(command);
      return found == menuActions_.end() ? nullptr : found->second;
    }
  }
}

void DeviceManagerScreen::dispatch(BottomBarAction action) {
  // Before any model has been loaded the buttons do nothing.
  if (!shownModel_) return;
  switch (action) {
    case BottomBarAction::Load:
      // LOAD replaces the model, so unsaved edits are asked about first; the lambda runs only when
      // the guard lets it go on.
      guardUnsavedEdits("LOAD", [this] {
        if (!shownModel_) return;
        bloc_->add(LoadDeviceFileConfig{*shownModel_});
        logInfo("_selectFileForLoadConfig -> DONE", kTag);
      });
      break;
    case BottomBarAction::Save:
      bloc_->add(MakeDeviceFileConfig{shownModel_});
      logInfo("_selectFolderForSaveConfig -> DONE", kTag);
      break;
    case BottomBarAction::Pdf:
      exportReport();
      break;
    case BottomBarAction::Reset:
      askReset();
      break;
    case BottomBarAction::Read:
      // A read replaces the shown model with the device's.
      guardUnsavedEdits("READ", [this] { flows_->run(BottomBarAction::Read); });
      break;
    case BottomBarAction::Write:
      // WRITE leaves the shown model as it is, so there is no question about unsaved edits, but
      // the user sees the changes and confirms before the flow starts.
      previewWrite([this] { flows_->run(BottomBarAction::Write); });
      break;
    case BottomBarAction::Password:
      flows_->run(action);
      break;
  }
}

// Opens the dialog and returns at once; `then` runs later and only on acceptance. The fields are
// read inside the accepted signal, while the dialog still exists, because closing deletes it.
void DeviceManagerScreen::askReportFields(std::function<void(const ReportFields&)> then) {
  auto* dialog = new ReportFieldsDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  connect(dialog, &QDialog::accepted, this,
          [dialog, then = std::move(then)] { then(dialog->fields()); });
  dialog->open();
}

// Needs a shown model: it dereferences shownModel_ unchecked, so callers test it right before. The
// stamp takes the time of this call, that is, when the fields were accepted and not when the
// command was given.
InstallationReport DeviceManagerScreen::reportOf(const ReportFields& fields) const {
  return buildInstallationReport(*shownModel_, channelPlans_, fields,
                                 reportStampAt(std::time(nullptr), flavor_.title));
}

void DeviceManagerScreen::exportReport() {
  if (!shownModel_) return;
  logInfo("Export report", kTag);
  askReportFields([self = QPointer<DeviceManagerScreen>(this)](const ReportFields& fields) {
    if (!self || !self->shownModel_) return;
    // The bloc asks where the file goes, then writes it; the toast or snack bar tells the end.
    self->bloc_->add(MakeDevicePdfConfig{self->reportOf(fields)});
    logInfo("_selectFolderForPdf -> DONE", kTag);
  });
}

void DeviceManagerScreen::printReport() {
  if (!shownModel_) return;
  logInfo("Print report", kTag);
  askReportFields([self = QPointer<DeviceManagerScreen>(this)](const ReportFields& fields) {
    if (!self || !self->shownModel_) return;
    // QPrintDialog keeps a plain pointer to the printer. The accepted lambda holds a shared
    // reference, so the printer lives until the dialog and its connection are gone.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QString::fromStdString(self->shownModel_->name));
    auto* dialog = new QPrintDialog(printer.get(), self.data());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The report is built before the print dialog opens and captured by value, so what is printed
    // is the model as it stood when the fields were accepted.
    const InstallationReport report = self->reportOf(fields);
    connect(dialog, &QDialog::accepted, self.data(), [self, printer, report] {
      if (!self) return;
      QApplication::setOverrideCursor(Qt::WaitCursor);
      const bool printed =
          paintInstallationReport(*printer, report, reportLookOf(self->flavor_)).has_value();
      // Painting runs on this thread and blocks it. The wait cursor is put back before the toast,
      // whether or not the painting succeeded.
      QApplication::restoreOverrideCursor();
      const Translations& text = t();
      if (printed) {
        logSuccess("Report printed on " + printer->printerName().toStdString(), kTag);
        showToast(self.data(), QString::fromStdString(text.report_printed()), colors::kToastGreen);
      } else {
        logError("The report could not be printed on " + printer->printerName().toStdString(),
                 kTag);
        showToast(self.data(), QString::fromStdString(text.report_failed()), colors::kToastRed);
      }
    });
    dialog->open();
  });
}

// Both actions go to runNfc(), which uses NFC even for a device whose bottom-bar READ and WRITE go
// over USB.
void DeviceManagerScreen::dispatchNfc(NfcAction action) {
  if (!shownModel_) return;
  if (action == NfcAction::Read) {
    guardUnsavedEdits("NFC READ", [this] { flows_->runNfc(NfcAction::Read); });
  } else {
    // As WRITE: first what the write changes on the device.
    previewWrite([this] { flows_->runNfc(NfcAction::Write); });
  }
}

// True means the back step is held here; if the user then agrees, the lambda pops the page itself.
// It first checks that this screen is still on top, because otherwise pop() would remove some
// other page. With nothing unsaved, or nothing to go back to, false lets the usual handling run.
bool DeviceManagerScreen::interceptBack() {
  if (!navigator().canPop() || !hasUnsavedEdits()) return false;
  guardUnsavedEdits("Back", [self = QPointer<DeviceManagerScreen>(this)] {
    if (self && self->navigator().top() == self.data()) self->navigator().pop();
  });
  return true;
}

void DeviceManagerScreen::leave(std::function<void()> proceed) {
  guardUnsavedEdits("Leaving the device", std::move(proceed));
}

bool DeviceManagerScreen::hasUnsavedEdits() const {
  // The window's mark (the "*" of the title) follows the history (updateUnsavedMark).
  const QWidget* top = window();
  // Inside a window its modified flag decides, so a mark set there by anything other than the
  // history counts as unsaved too. A screen without a window around it falls back to the history.
  return top != nullptr && top != this ? top->isWindowModified() : !history_->isClean();
}

void DeviceManagerScreen::markClean() {
  history_->markClean();
  // The title's mark is set again even when the history was clean already, so that the two
  // never disagree once the device or a file holds what is shown.
  updateUnsavedMark();
}

// The placeholder is added once: "Rack" becomes "Rack[*]", and a title that has it already stays.
// A screen that is its own window, as before it is placed in one, is left alone.
void DeviceManagerScreen::updateUnsavedMark() {
  QWidget* top = window();
  if (top == nullptr || top == this) return;
  // Qt puts the mark where the title holds "[*]".
  if (!top->windowTitle().contains(QStringLiteral("[*]")))
    top->setWindowTitle(top->windowTitle() + QStringLiteral("[*]"));
  top->setWindowModified(!history_->isClean());
}

// Undo, redo and the planner ask this. All four conditions must hold: a model is shown, there is a
// body, the body is not disabled, and no other page lies above this one.
bool DeviceManagerScreen::editable() const {
  return shownModel_ && body_ != nullptr && body_->isEnabled() && navigator().top() == this;
}

// To be called after the edit, with a copy of the model taken before it; the shown model serves as
// the other side of the step. An edit that changed nothing adds no step.
void DeviceManagerScreen::recordEdit(const std::string& name, const OrvDeviceDsp& before) {
  if (shownModel_) history_->record(name, before, *shownModel_);
}

// Writes the values into the existing object instead of pointing shownModel_ at another, so
// whoever shares the pointer sees them. modelReplaced tells the body to redraw; a load, in
// contrast, brings a new object and a new body. No step is recorded, since this is how undo and
// redo themselves show a model.
void DeviceManagerScreen::showConfiguration(const OrvDeviceDsp& model) {
  if (!shownModel_) return;
  *shownModel_ = model;
  Q_EMIT modelReplaced();
}

// Call this before the load that shows the image. The bytes become the base that the next write
// preview compares with, and pendingLoad_ gives the coming load its step name and marks its result
// clean.
void DeviceManagerScreen::deviceHolds(std::vector<std::uint8_t> image, std::string stepName) {
  deviceContent_.remember(image);
  pendingLoad_ = PendingLoad{std::move(stepName), true};
}

void DeviceManagerScreen::previewWrite(std::function<void()> proceed) {
  // Callers make sure that a model is shown. The preview starts empty and stays so if anything
  // below throws; the question still appears, and the user can still choose to write.
  WritePreview preview;
  try {
    const cfg_version& version = cfgVersions_->requireVersion(shownModel_->cfgversion);
    const Plan* plan = currentPlan(*shownModel_, channelPlans_.get());
    if (plan == nullptr) throw std::runtime_error("the model selects no channel plan");
    // The image is encoded from a copy, so that whatever encoding does to the model cannot reach
    // the shown one.
    OrvDeviceDsp copy = *shownModel_;
    const std::vector<std::uint8_t> image = copy.encodeImage(version, *plan);
    preview = deviceContent_.preview(*shownModel_, image, version, channelPlans_);
  } catch (const std::exception& e) {
    // The write itself says what is wrong; the preview only cannot tell the changes.
    logWarning(std::string("write preview: ") + e.what(), kTag);
  }
  QStringList lines;
  for (const std::string& line : preview.lines()) lines << QString::fromStdString(line);
  // Nothing has been sent at this point. `proceed` runs only if the user picks the write button
  // and the screen still exists.
  showDifferencesAlert(this, QString::fromStdString(WritePreview::title()), QString(), lines,
                       QString::fromStdString(WritePreview::cancelText()),
                       QString::fromStdString(WritePreview::writeText()),
                       [self = QPointer<DeviceManagerScreen>(this), proceed](bool write) {
                         if (!self) return;
                         logInfo(write ? "write preview: WRITE" : "write preview: CANCEL", kTag);
                         if (write) proceed();
                       });
}

void DeviceManagerScreen::openPlanner() {
  if (!editable() || !channelPlans_) return;
  // While the planner lies on top editable() is false, so applyPlan() tests only for a model and
  // does not ask it.
  auto* page =
      new PlanFiltersPage(*shownModel_, channelPlans_, args(), navigator(),
                          [self = QPointer<DeviceManagerScreen>(this)](const FilterPlan& plan) {
                            if (self) self->applyPlan(plan);
                          });
  navigator().pushPage(page);
}

void DeviceManagerScreen::applyPlan(const FilterPlan& plan) {
  if (!shownModel_) return;
  // This copy has two uses: it restores the model if applying the plan throws halfway, and it is
  // the "before" side of the undo step.
  const OrvDeviceDsp before = *shownModel_;
  try {
    if (!shownModel_->channelPlans) shownModel_->setChannelPlans(channelPlans_);
    applyFilterPlan(*shownModel_, plan);
  } catch (const std::exception& e) {
    *shownModel_ = before;
    showToast(this, QString::fromStdString(t().error() + ": " + e.what()), colors::kToastRed);
    return;
  }
  // The step pushed next skips its first redo, so the redraw has to be asked for here.
  Q_EMIT modelReplaced();
  history_->record(t().plan_step(), before, *shownModel_);
}

void DeviceManagerScreen::compareWithFile() {
  // compared_ is set while a comparison is on screen, so a second one cannot start until the first
  // is closed.
  if (!shownModel_ || compared_) return;
  if (!compareBloc_) {
    // A second logic object over the same services: the file goes through LOAD's own checks
    // and decoding, and the shown model is left alone.
    compareBloc_ =
        std::make_unique<DeviceManagerBloc>(qtPoster(this), servicesOf(context(), flavor_));
    compareBloc_->listen([this](const DeviceManagerState& state) { onCompareState(state); });
    compareBloc_->listenNotices([this](const DeviceManagerNotice& notice) {
      if (notice.kind == DeviceManagerNotice::Kind::ConfigLoaded) {
        comparedPath_ = notice.path;
      } else if (notice.shown()) {
        showToast(this, QString::fromStdString(notice.shownText()),
                  notice.failed() ? colors::kToastRed : colors::kToastGreen);
      }
    });
  }
  // Forgets the path of an earlier comparison. onCompareState() takes an empty path to mean that
  // no file has been chosen yet.
  comparedPath_.clear();
  compareBloc_->add(LoadDeviceFileConfig{*shownModel_});
}

// A comparison takes two rounds. The first ends in ConfigLoaded with the file's bytes, which go
// back in as a LoadDevice; the second ends in Loaded with the decoded model, which is compared.
// Errors and a wrong device end in a toast, and the shown model is not changed.
void DeviceManagerScreen::onCompareState(const DeviceManagerState& state) {
  if (!shownModel_) return;
  if (const auto* config = state.as<DeviceManagerStateConfigLoaded>()) {
    compareBloc_->add(LoadDevice{shownModel_->deviceId, config->buffer, args()});
  } else if (const auto* wrong = state.as<DeviceManagerStateWrongDevice>()) {
    showToast(this, QString::fromStdString(wrong->message), colors::kToastRed);
  } else if (const auto* error = state.as<DeviceManagerStateError>()) {
    showToast(this, QString::fromStdString(t().error() + ": " + error->reason), colors::kToastRed);
  } else if (const auto* loaded = state.as<DeviceManagerStateLoaded>()) {
    // Only a file the user chose is compared, not the description the load starts from.
    if (!comparedPath_.empty() && loaded->device) showComparison(*loaded->device);
  }
}

void DeviceManagerScreen::showComparison(const OrvDeviceDsp& loaded) {
  // A saved file carries no releases (any device of the model takes it): nothing to compare.
  OrvDeviceDsp fileModel = loaded;
  // Taking the releases of the shown model makes these two fields equal, so they cannot appear as
  // differences.
  fileModel.info.fw = shownModel_->info.fw;
  fileModel.info.hw = shownModel_->info.hw;
  std::vector<ConfigDifference> differences;
  try {
    differences = configDifferences(*shownModel_, fileModel, channelPlans_);
  } catch (const std::exception& e) {
    showToast(this, QString::fromStdString(t().error() + ": " + e.what()), colors::kToastRed);
    return;
  }
  const Translations& text = t();
  QStringList lines;
  for (const std::string& line : differenceLines(differences))
    lines << QString::fromStdString(line);
  if (lines.isEmpty()) lines << QString::fromStdString(text.compare_same());
  const QString note = QStringLiteral("%1\n%2").arg(
      QString::fromStdString(std::filesystem::path(comparedPath_).filename().string()),
      QString::fromStdString(text.compare_outlines()));
  // Set only after the differences were found, so a failure above leaves compared_ empty and the
  // next comparison can start. The signal hands the file's model to whoever draws it beside the
  // shown one.
  compared_ = std::make_shared<const OrvDeviceDsp>(fileModel);
  Q_EMIT comparedModelChanged(compared_);
  showDifferencesAlert(this, QString::fromStdString(text.compare_title()), note, lines,
                       QString::fromStdString(text.close()), QString(),
                       [self = QPointer<DeviceManagerScreen>(this)](bool) {
                         if (!self) return;
                         // Closing the alert ends the comparison: listeners get a null model, and
                         // compareWithFile() accepts a new file.
                         self->compared_.reset();
                         Q_EMIT self->comparedModelChanged(nullptr);
                       });
}

void DeviceManagerScreen::guardUnsavedEdits(const std::string& what,
                                            std::function<void()> proceed) {
  unsavedGuard_->guard(what, std::move(proceed));
}

// Starts the same save as the SAVE button and keeps `done` until onNotice() sees that save end.
// Without a model there is nothing to save, and the answer is false at once.
void DeviceManagerScreen::saveThen(std::function<void(bool)> done) {
  if (!shownModel_) {
    done(false);
    return;
  }
  afterSave_ = std::move(done);
  bloc_->add(MakeDeviceFileConfig{shownModel_});
  logInfo("_selectFolderForSaveConfig -> DONE", kTag);
}

void DeviceManagerScreen::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  // The window is known only once the screen has been placed in it, so the filter is installed at
  // the first show and not in the constructor. The test keeps later shows from installing it
  // again.
  if (!watchedWindow_ && window() != this) {
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
  }
  updateUnsavedMark();
}

bool DeviceManagerScreen::eventFilter(QObject* watched, QEvent* event) {
  // Closing takes two passes. The first Close event is refused and the question asked; if the user
  // goes on, closeAllowed_ is set and close() is called again, and that second event passes this
  // test.
  if (watched == watchedWindow_ && event->type() == QEvent::Close && !closeAllowed_ &&
      hasUnsavedEdits()) {
    event->ignore();
    guardUnsavedEdits("Closing the window", [self = QPointer<DeviceManagerScreen>(this)] {
      if (!self || !self->watchedWindow_) return;
      // Has to be set before close(), which delivers the new Close event before it returns.
      self->closeAllowed_ = true;
      self->watchedWindow_->close();
    });
    // The event is consumed as well as ignored, so the window's own close handling does not run
    // while the question is open.
    return true;
  }
  return Page::eventFilter(watched, event);
}

void DeviceManagerScreen::askReset() {
  const Translations& text = t();
  _showYesNoAlert(this, QString::fromStdString(text.resetmask()),
                  QString::fromStdString(text.areyousure()), QString::fromStdString(text.yes()),
                  QString::fromStdString(text.no()), AppIcon::Trash, [this](bool yes) {
                    logInfo(std::string("Result is: ") + (yes ? "true" : "false"), kTag);
                    if (!yes || !shownModel_) return;
                    // The description's values were neither saved nor read: not clean.
                    pendingLoad_ = PendingLoad{t().reset(), false};
                    // The same event as the first load, with an empty buffer. When the model
                    // arrives, drawState() records the step from the edited values to the
                    // description's, so a RESET can be undone. If the two are equal no step is
                    // added and the mark stays as it was.
                    bloc_->add(LoadDevice{shownModel_->deviceId, {}, args()});
                  });
}

void DeviceManagerScreen::onState(const DeviceManagerState& state) {
  // Drawing comes first, so that an alert opens over the new body and reactToState() sees the
  // models drawState() has just set or held.
  drawState(state);
  reactToState(state);
}

void DeviceManagerScreen::drawState(const DeviceManagerState& state) {
  logSuccess(std::string("[BUILDER][DeviceManagerBloc] state=") + kLogMagenta + state.toString() +
                 kLogReset,
             kTag);
  if (const auto* error = state.as<DeviceManagerStateError>()) {
    nfcShown_ = false;
    firstFile_.reset();  // no model to load it over
    undrawnModel_.reset();
    setBody(centredText(QString::fromStdString(t().error_device_unknown()), "errorText"));
    failure_ =
        QString::fromStdString(error->reason.empty() ? t().error_device_unknown() : error->reason);
    // An error settles the screen as a model does: loadConfigurationFileFirst() refuses files from
    // here on.
    settled_ = true;
  } else if (const auto* wrong = state.as<DeviceManagerStateWrongDevice>()) {
    nfcShown_ = false;
    ToastStyle style;
    style.background = colors::kToastRed;
    style.icon = AppIcon::Warning;
    showToastMessage(this, QString::fromStdString(wrong->message), style);
    logNewLib("You read a device with fw rel (" + std::to_string(wrong->fw) +
                  ") not supported for new lib (" + std::to_string(wrong->fwmin) + ")",
              kTag);
    if (undrawnModel_) {
      drawUndrawnModel();  // a file's model the device cannot take: the description's shows
      return;
    }
  } else if (const auto* loaded = state.as<DeviceManagerStateLoaded>()) {
    if (firstFile_ && !shownModel_) {
      // Drawing the description's values only for the file's to replace them would double the
      // screen's start: they wait, undrawn, for the file.
      undrawnModel_ = *loaded;
      // The exchange empties firstFile_, so the next Loaded state, the one with the file's values,
      // skips this branch and is drawn. Returning here also means that settledChanged is not sent
      // for the model that is held back.
      bloc_->add(LoadDeviceFileConfig{*loaded->device, *std::exchange(firstFile_, std::nullopt)});
      return;
    }
    nfcShown_ = flavor_.nfcMode;
    // A model from the device, the description or a RESET stands in no file.
    if (const QString file = std::exchange(loadingFile_, {}); file != shownFile_) {
      // Only the notice of a file load fills loadingFile_. After a file "rack.cfg" a READ arrives
      // with it empty, so shownFile_ becomes empty and the signal tells that the model no longer
      // stands for that file.
      shownFile_ = file;
      Q_EMIT shownFileChanged();
    }
    // The description's values, held undrawn, are what the file replaced.
    const std::shared_ptr<OrvDeviceDsp> previous =
        undrawnModel_ ? std::exchange(undrawnModel_, std::nullopt)->device : shownModel_;
    // `previous` had to be taken before this line, which lets go of the old model. The plans and
    // versions change together with the model, because previews and reports combine them.
    shownModel_ = loaded->device;
    channelPlans_ = loaded->channelPlans;
    cfgVersions_ = loaded->cfgVersions;
    manualLink_ = shownModel_ ? shownModel_->link2manual : std::string();
    failure_.clear();
    if (context().makeDeviceBody) {
      // The factory gets this screen, so the model, its plans and the file name are set before the
      // call.
      setBody(context().makeDeviceBody(*this, *loaded));
    } else {
      const QString summary =
          QStringLiteral("%1\n%2").arg(QString::fromStdString(shownModel_->name),
                                       QString::fromStdString(toString(shownModel_->type)));
      setBody(centredText(summary, "deviceSummary"));
    }
    // A load other than the first is a step (a read or a load of what was shown changes
    // nothing, yet leaves the model clean).
    const PendingLoad load =
        std::exchange(pendingLoad_, std::nullopt).value_or(PendingLoad{t().read(), true});
    // On a plain first load `previous` is null: no step is added, and the model just becomes the
    // clean state. With a first file `previous` is the undrawn description, so undo can go back to
    // the description's values.
    if (previous) history_->record(load.stepName, *previous, *shownModel_);
    // Must follow record(): pushing a step moves the index, and a clean mark set earlier would
    // stay on the model before the load.
    if (load.clean) history_->markClean();
    updateUnsavedMark();
    settled_ = true;
    followFilterMap();
  }
  if (!state.is<DeviceManagerStateLoaded>() && !state.is<DeviceManagerStateLoading>() &&
      !state.is<DeviceManagerStateIdle>() && !state.is<DeviceManagerStateConfigLoaded>()) {
    loadingFile_.clear();  // that load ended without a model
  }
  fab_->setVisible(nfcShown_);
  // A new body is added above its siblings and would cover the floating button.
  fab_->raise();
  // The body ends above the floating button, which then covers none of its values.
  bodyLayout_->setContentsMargins(0, 0, 0, nfcShown_ ? ExpandableFab::restingHeight() : 0);
  Q_EMIT settledChanged();
}

void DeviceManagerScreen::reactToState(const DeviceManagerState& state) {
  const Translations& text = t();
  if (const auto* error = state.as<DeviceManagerStateError>()) {
    // Not a bare "Error": which model, and why (the file and key at fault where there is one).
    std::string message = text.error() + "\n" + catalogueDevice_.name + " (" +
                          std::to_string(catalogueDevice_.deviceId) + ")";
    if (!error->reason.empty()) message += ": " + error->reason;
    _showAlert(this, QString::fromStdString(message), QString::fromStdString(text.close()),
               AppIcon::Warning);
  } else if (state.is<DeviceManagerStatePdfCreated>()) {
    showSnackBar(this, QString::fromStdString(text.pdf_saved()));
  } else if (const auto* config = state.as<DeviceManagerStateConfigLoaded>()) {
    logInfo("Config buffer is: " + std::to_string(config->buffer.size()), kTag);
    // The model the file was read for: the one shown, or the one held undrawn for it.
    const OrvDeviceDsp* model = shownModel_     ? shownModel_.get()
                                : undrawnModel_ ? undrawnModel_->device.get()
                                                : nullptr;
    // Second half of a file load: the bytes return as a LoadDevice for the model's own id, and the
    // Loaded state that follows draws the result. The alternative ending, a wrong device, is
    // handled in drawState().
    if (model != nullptr) bloc_->add(LoadDevice{model->deviceId, config->buffer, args()});
  }
}

void DeviceManagerScreen::drawUndrawnModel() {
  if (!undrawnModel_) return;
  // undrawnModel_ is emptied before drawState() runs. firstFile_ is empty by then too, so the held
  // state is drawn instead of being held again, and without a previous model it adds no undo step.
  const DeviceManagerStateLoaded held = *std::exchange(undrawnModel_, std::nullopt);
  drawState(DeviceManagerState(held));
}

void DeviceManagerScreen::onNotice(const DeviceManagerNotice& notice) {
  // The first file was refused: the description's values show after all.
  if (notice.failed() && undrawnModel_) drawUndrawnModel();
  // A save can end in these three ways, and each of them releases what saveThen() left waiting in
  // afterSave_.
  const bool saveEnded = notice.kind == DeviceManagerNotice::Kind::ConfigSaved ||
                         notice.kind == DeviceManagerNotice::Kind::ConfigNotSaved ||
                         notice.kind == DeviceManagerNotice::Kind::ConfigSaveCancelled;
  // Done before the waiting work is posted below, so that work finds the screen without unsaved
  // edits.
  if (notice.kind == DeviceManagerNotice::Kind::ConfigSaved) markClean();
  if (notice.kind == DeviceManagerNotice::Kind::ConfigLoaded) {
    // Set here because the step needs the file's name, which the Loaded state does not carry: the
    // path "/data/rack.cfg" gives a name ending in "rack.cfg". drawState() takes it when the model
    // arrives.
    pendingLoad_ = PendingLoad{
        t().load() + " " + std::filesystem::path(notice.path).filename().string(), true};
  }
  if (saveEnded && afterSave_) {
    // The editor (a later listener) clears its mark before what waited for the save goes on:
    // post it.
    QTimer::singleShot(
        0, this, [done = std::exchange(afterSave_, {}), saved = !notice.failed()] { done(saved); });
  }
  if (notice.kind == DeviceManagerNotice::Kind::ConfigLoaded) {
    // Only noted for now: shownFile_ changes when the decoded model is drawn, because the device
    // may still refuse the file.
    loadingFile_ = QString::fromStdString(notice.path);
    Q_EMIT configurationFileUsed(loadingFile_);
  } else if (notice.kind == DeviceManagerNotice::Kind::ConfigSaved) {
    const QString path = QString::fromStdString(notice.path);
    // Saving again to the same file is still reported as a use of it, but shownFileChanged is sent
    // only when the path differs.
    if (path != shownFile_) {
      shownFile_ = path;
      Q_EMIT shownFileChanged();
    }
    Q_EMIT configurationFileUsed(path);
  }
  if (!notice.shown()) return;
  showToast(this, QString::fromStdString(notice.shownText()),
            notice.failed() ? colors::kToastRed : colors::kToastGreen);
}

// Runs once while the title bar is built and then on each hotplug event. The result is kept as a
// property as well, so the state can be read without looking at the icon.
void DeviceManagerScreen::refreshAttachMark() {
  if (attachMark_ == nullptr) return;
  const bool attached = orvUsbCheckIfAttachedFromPidVid(catalogueDevice_.deviceId);
  setIconLabel(attachMark_, attached ? AppIcon::CheckCircle : AppIcon::CancelCircle,
               attached ? colors::kAttached : colors::kDetachedMark);
  attachMark_->setProperty("attached", attached);
  attachMark_->setToolTip(attached ? tr("Programmer attached") : tr("Programmer not attached"));
  attachMark_->setAccessibleName(attachMark_->toolTip());  // not the icon's glyph
}

void DeviceManagerScreen::openManual() {
  logInfo("[1] _lmanual=" + manualLink_, kTag);
  // The link comes with the loaded model, so this is also the answer while no model has been drawn
  // yet.
  if (manualLink_.empty()) {
    showToast(this, QString::fromStdString(t().nomanual()), colors::kToastRed);
    return;
  }
  // No launcher at all and a launcher that reports failure are treated alike: both go on to the
  // alert with the address.
  if (context().launcher && context().launcher(manualLink_)) {
    logSuccess("File opened successfully", kTag);
    return;
  }
  // No browser: the address, ready to copy, so the manual can still be reached.
  logWarning("no web browser opened the manual at " + manualLink_, kTag);
  const Translations& text = t();
  showCopyAlert(this, QString::fromStdString(text.nobrowser()), QString::fromStdString(manualLink_),
                QString::fromStdString(text.copy()), QString::fromStdString(text.close()), [this] {
                  showToast(this, QString::fromStdString(t().copied()), colors::kToastGreen);
                });
}

}  // namespace ixa::ui
