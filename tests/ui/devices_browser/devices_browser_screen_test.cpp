// The catalogue browser: tabs, hidden categories, the USB device list, cards and opening a device.
#include "ui/screens/devices_browser/devices_browser_screen.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <stdexcept>

#include "devices_browser/catalogue_pages.h"
#include "devices_browser/orv_device_list.h"
#include "navigation/route_generator.h"
#include "ui/screens/device_manager/device_manager_screen.h"
#include "ui/screens/devices_browser/catalogue_list.h"
#include "ui/ui_test_support.h"
#include "usb/usb_utils.h"
#include "utils/asset_root.h"

namespace ixa::ui::test {
namespace {

// Runs the browser screen inside a started application and also calls the page builder and the
// JSON decoder directly. The fixture puts a loader into the context that returns a given catalogue
// or throws, starts the app and waits until the screen has settled. The USB device list and the
// list of attached devices are reached through free functions and outlive a single test, so the
// fixture resets both before and after. The tests then read tabs and cards, or click through to
// the device manager.
OrvDeviceCategory category(std::string name, std::vector<OrvDevice> devices) {
  return {std::move(name), std::move(devices)};
}

class DevicesBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    orvDeviceUsbList().clear();
    // The value is optional: here it holds an empty list, whereas TearDown leaves it without any
    // list.
    usbDeviceList() = std::vector<UsbDeviceRecord>{};
  }
  void TearDown() override {
    orvDeviceUsbList().clear();
    usbDeviceList().reset();
  }

  // Opens the browser over `catalogue` (or over a loader that fails with `error`).
  DevicesBrowserScreen* open(std::optional<OrvDeviceCategoryList> catalogue,
                             std::string error = {}) {
    AppContext context = services.context(IxaUsbDefaults());
    // Captures copies, because the loader may still be called after the parameters of open() have
    // gone. The path it is given is ignored.
    context.catalogueLoader = [catalogue, error](const std::string&) {
      if (!catalogue) throw std::runtime_error(error);
      return *catalogue;
    };
    // A second open() in the same test destroys the previous app here, so a screen pointer
    // obtained earlier must not be used afterwards.
    app = makeApp(std::move(context));
    app->start();
    auto* screen = qobject_cast<DevicesBrowserScreen*>(app->navigator().top());
    EXPECT_TRUE(processUntil([screen] { return screen->settled(); }));
    return screen;
  }

  static std::vector<QString> tabTitles(DevicesBrowserScreen* screen) {
    std::vector<QString> titles;
    for (int i = 0; i < screen->tabs()->count(); ++i) titles.push_back(screen->tabs()->tabText(i));
    return titles;
  }

  // Declared before `app` so that it is destroyed after it: the app runs on a context made from
  // these services.
  TestServices services;
  std::unique_ptr<App> app;
};

const OrvDevice kUsb1{"DSP 42 USB", 4210, OrvDeviceType::DSPUSB};
const OrvDevice kUsb2{"DSP 44 USB DAB", 4410, OrvDeviceType::DSPUSB};
const OrvDevice kUsb3{"DSP 24 USB AUX", 2410, OrvDeviceType::DSPUSB};
const OrvDevice kNfc{"DSP 44", 44, OrvDeviceType::DSPNFC};
const OrvDevice kZepd{"DSP 46 ZEPD AUX", 46, OrvDeviceType::DSPZEPD};

// A name containing "NO NFC" in capitals keeps its category out of the tabs: from "DSP (NO NFC)"
// and "ZEPD" only "ZEPD" is left, and a catalogue of nothing but such names gives no tabs.
TEST_F(DevicesBrowserTest, OneTabPerShownCategoryInFileOrder) {
  const struct {
    std::vector<OrvDeviceCategory> categories;
    std::vector<QString> tabs;
  } cases[] = {
      {{category("DSP", {kNfc}), category("ZEPD", {kZepd})}, {"DSP", "ZEPD"}},
      {{category("DSP (NO NFC)", {kNfc}), category("ZEPD", {kZepd})}, {"ZEPD"}},
      {{category("A NO NFC", {kNfc}), category("B NO NFC", {kZepd})}, {}},
      {{category("no nfc", {kNfc})}, {"no nfc"}},  // the test is case-sensitive
  };
  for (const auto& c : cases) {
    DevicesBrowserScreen* screen = open(OrvDeviceCategoryList{c.categories});
    EXPECT_EQ(tabTitles(screen), c.tabs);
  }
}

// A shown USB category replaces the list instead of adding to it: two devices from "USB A", then
// one from "USB B", leave a single entry. The hidden "USB (NO NFC)" comes last and must not touch
// the list, or kUsb1 would be the entry found.
TEST_F(DevicesBrowserTest, TheUsbListHoldsTheLastUsbCategoryBuilt) {
  open(OrvDeviceCategoryList{{category("USB A", {kUsb1, kUsb2}), category("DSP", {kNfc}),
                              category("USB B", {kUsb3}), category("USB (NO NFC)", {kUsb1})}});
  ASSERT_EQ(orvDeviceUsbList().size(), 1u);
  // 1240 is 0x04D8 in decimal, the same vendor id as in the first attached record of the card test
  // below.
  EXPECT_EQ(orvDeviceUsbList().front(), (OrvDeviceUsb{"DSP 24 USB AUX", 1240, 2410, false}));
}

TEST_F(DevicesBrowserTest, CardsCarryIconsAndAttachMarksByKindAndCategory) {
  // The first record has the product id of kUsb2 and the expected vendor; the second has the
  // product id of kUsb1 under another vendor.
  usbDeviceList() = std::vector<UsbDeviceRecord>{{"5", 0x04D8, 4410, 1}, {"6", 0x1234, 4210, 1}};
  const auto rows = buildCataloguePages(OrvDeviceCategoryList{
      {category("USB", {kUsb1, kUsb2, kZepd}), category("OTHER", {kUsb2, kNfc})}});
  ASSERT_EQ(rows.size(), 2u);
  const auto& usb = rows[0].rows;
  // A foreign vendor id with our product id does not count.
  EXPECT_EQ(usb[0].trailing, AppIcon::CancelCircle);
  EXPECT_EQ(usb[1].trailing, AppIcon::CheckCircle);
  EXPECT_EQ(usb[2].leading, AppIcon::GasMeter);
  EXPECT_EQ(usb[2].trailing, std::nullopt);
  // A DSPUSB device outside a USB category shows the cross whatever is plugged in.
  EXPECT_EQ(rows[1].rows[0].trailing, AppIcon::CancelCircle);
  EXPECT_EQ(rows[1].rows[1].leading, AppIcon::Device);
}

// The screen has to count as settled after a failed load too, since open() waits for that before
// it returns.
TEST_F(DevicesBrowserTest, AnUnreadableCatalogueKeepsLoadingAndShowsWhy) {
  CapturedLog log;
  DevicesBrowserScreen* screen = open(std::nullopt, "categories[0].devices[1].type: unknown kind");
  EXPECT_TRUE(findVisible<QLabel>(screen, "loadingText") != nullptr);
  EXPECT_EQ(findVisible<QLabel>(screen, "loadingText")->text(), "Loading...");
  auto* reason = findVisible<QLabel>(screen, "loadingReason");
  ASSERT_NE(reason, nullptr);
  EXPECT_TRUE(reason->text().contains("unknown kind"));
  EXPECT_TRUE(log.contains("could not be read"));
}

TEST_F(DevicesBrowserTest, TappingADeviceReplacesTheBrowserByItsManager) {
  DevicesBrowserScreen* screen = open(OrvDeviceCategoryList{{category("DSP USB", {kUsb1, kUsb2})}});
  // A QPointer becomes null when its object is destroyed, which lets the last line check that the
  // browser is really gone.
  QPointer<DevicesBrowserScreen> browser = screen;
  auto* list = qobject_cast<CatalogueList*>(screen->tabs()->currentWidget());
  ASSERT_NE(list, nullptr);
  // The click goes to the viewport because visualItemRect() is given in viewport coordinates.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  auto* manager = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(app->navigator().depth(), 1);
  EXPECT_EQ(manager->catalogueDevice(), kUsb2);
  // Objects released with deleteLater() live until their DeferredDelete event is delivered, so
  // those events are sent by hand before the check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(browser.isNull());
}

TEST_F(DevicesBrowserTest, TheKeyboardAloneOpensADevice) {
  DevicesBrowserScreen* screen =
      open(OrvDeviceCategoryList{{category("DSP USB", {kUsb1, kUsb2, kUsb3})}});
  auto* list = qobject_cast<CatalogueList*>(screen->tabs()->currentWidget());
  list->setFocus();
  // Two presses must lead to index 2, so the first row has to be current once the list has the
  // focus.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  auto* manager = qobject_cast<DeviceManagerScreen*>(app->navigator().top());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->catalogueDevice(), kUsb3);
}

TEST(OrvDeviceListTest, EveryShippedCatalogueSurvivesARoundTrip) {
  for (const CustomDefaults* flavor : {&IxaUsbDefaults(), &DummyDefaults()}) {
    const OrvDeviceCategoryList catalogue =
        OrvDeviceCategoryList::getFromJsonAsset(flavor->assetDevicesList);
    EXPECT_FALSE(catalogue.categories.empty());
    const Json json = catalogue.toJson();
    // Comparing with the asset itself reveals a field that the decoder drops or changes; comparing
    // two decoded catalogues alone would miss a field lost both times.
    EXPECT_EQ(json, JsonHelper::getJsonFromAssets(flavor->assetDevicesList))
        << flavor->assetDevicesList;
    EXPECT_EQ(OrvDeviceCategoryList::fromJson(json), catalogue);
  }
}

// The expected path names the exact value, with indexes counted from 0. Nothing is converted or
// guessed: the string "1" is no deviceId, and "USB" is no type although "DSPUSB" is.
TEST(OrvDeviceListTest, AFaultyCatalogueIsRejectedWithThePlace) {
  const struct {
    const char* json;
    const char* where;
  } cases[] = {
      {R"({})", "categories"},
      {R"({"categories":[{"devices":[]}]})", "categories[0].name"},
      {R"({"categories":[{"name":"A","devices":[{"name":"x","deviceId":"1","type":"DSPUSB"}]}]})",
       "categories[0].devices[0].deviceId"},
      {R"({"categories":[{"name":"A","devices":[{"name":"x","deviceId":1,"type":"USB"}]}]})",
       "categories[0].devices[0].type"},
  };
  for (const auto& c : cases) {
    try {
      OrvDeviceCategoryList::fromJson(Json::parse(c.json));
      ADD_FAILURE() << c.json;
    } catch (const JsonDecodeError& e) {
      EXPECT_EQ(e.path(), c.where);
    }
  }
}

}  // namespace
}  // namespace ixa::ui::test
