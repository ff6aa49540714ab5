// The journal's values: entry ids, the page's and dsptool's filters, the fields an entry carries,
// and an entry's configuration as SAVE would write it.
#include "journal/journal.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "journal/journal_entry_file.h"
#include "journal/journal_recorder.h"
#include "journal/memory_journal.h"
#include "models/orv_device.h"
#include "utils/asset_root.h"
#include "utils/cfg_versions.h"
#include "utils/channel_plans.h"
#include "utils/global_var.h"

namespace ixa {
namespace {

TEST(JournalEntry, IdsAreVersion4UuidsThatDoNotRepeat) {
  // The fixed 4 at the start of the third group is the UUID version, and the 8, 9, a or b at the
  // start of the fourth carries the variant bits.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 10000; ++i) {
    const std::string id = newJournalEntryId();
    ASSERT_TRUE(std::regex_match(id, uuid)) << id;
    // insert reports false in second when the id was already in the set, which is how a repeat is
    // found.
    ASSERT_TRUE(seen.insert(id).second) << id;
  }
  // Each kind listed here must come back from its own name, and a name that belongs to no kind
  // gives nothing instead of some default.
  for (const JournalKind kind : {JournalKind::Read, JournalKind::Write, JournalKind::WriteFailed,
                                 JournalKind::PasswordChanged, JournalKind::Report}) {
    EXPECT_EQ(journalKindFromName(journalKindName(kind)), kind);
  }
  EXPECT_EQ(journalKindName(JournalKind::WriteFailed), "WRITE FAILED");
  EXPECT_EQ(journalKindFromName("ERASED"), std::nullopt);
}

TEST(JournalFilter, EveryGivenFieldMustMatchAndSearchLooksEverywhere) {
  JournalEntry roof;
  roof.id = "a1";
  roof.kind = JournalKind::Write;
  roof.modelId = 4410;
  roof.deviceName = "DSP 44 USB DAB";
  roof.serial = 1207;
  roof.fields = {"Via Roma 4, Torino", "Marco", "Condominio Aurora"};
  roof.author = "marco";
  // The second entry starts as a copy, so whatever is not set again below is equal in both and
  // cannot tell them apart.
  JournalEntry shop = roof;
  shop.id = "b2";
  shop.kind = JournalKind::Report;
  shop.modelId = 4210;
  shop.deviceName = "DSP 42 USB";
  shop.serial = 88;
  shop.fields = {"Rue du Lac", "Anne", "Boulangerie"};
  shop.author = "anne";
  const std::vector<JournalEntry> entries = {roof, shop};
  // The expected ids stand in the order of the entries. Site, customer, device and search match a
  // part of the text in any case, while the serial must match whole: "120" does not find 1207. In
  // the row with two fields, "lac" fits only the shop and "aurora" only the roof, so nothing is
  // left.
  const struct {
    const char* name;
    JournalFilter filter;
    std::vector<std::string> ids;
  } cases[] = {
      {"nothing given", {}, {"a1", "b2"}},
      {"site, any case", {.site = "via roma"}, {"a1"}},
      {"customer", {.customer = "BOULANG"}, {"b2"}},
      {"device by model number", {.device = "4210"}, {"b2"}},
      {"device by a part of its name", {.device = "44 usb"}, {"a1"}},
      {"the whole serial only", {.serial = "120"}, {}},
      {"serial", {.serial = "1207"}, {"a1"}},
      {"two fields, both must match", {.site = "lac", .customer = "aurora"}, {}},
      {"search: the installer", {.search = "anne"}, {"b2"}},
      {"search: the kind's name", {.search = "report"}, {"b2"}},
      {"search: nothing matches", {.search = "zzz"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> ids;
    for (const JournalEntry& e : filterJournal(entries, c.filter)) ids.push_back(e.id);
    EXPECT_EQ(ids, c.ids);
  }
}

// The report dialog's fields, once given for a device, go with its later entries; an amendment
// changes an entry's fields without touching the entry.
TEST(JournalRecorder, FieldsFollowTheDeviceAndAmendmentsStandLatest) {
  // The asset root must be set before getFromJsonAsset reads the layouts below it.
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  const cfg_version& layout = versions.requireVersion("versione5");
  // The image has one byte more than layout.end, so that layout.end is itself a valid index.
  std::vector<std::uint8_t> image(static_cast<std::size_t>(layout.end) + 1, 0);
  image[6] = 0xB7;  // serial 1207, low byte first
  image[7] = 0x04;
  auto journal = std::make_shared<MemoryJournal>();
  // The recorder and the test share one journal, so the test can read back what was recorded. The
  // clock is a lambda that always gives 5, which keeps the entries independent of the real time.
  JournalRecorder recorder(journal, {"1.0.0", "marco", [] { return std::int64_t{5}; }});
  const JournalDevice device{4410, "DSP 44 USB DAB", &layout};

  const JournalEntry before = recorder.record(JournalKind::Read, device, image, image);
  recorder.setFields(4410, 1207, {"Via Roma 4", "Marco", "Aurora"});
  const JournalEntry after = recorder.record(JournalKind::Write, device, image, image);
  // Same model but another serial: fields belong to the pair of both, so the entries of 1207 must
  // not show "elsewhere".
  recorder.setFields(4410, 9999, {"elsewhere", "", ""});

  // The serial is not passed to record; it comes from the image bytes: 0xB7 is 183, and 183 + 4 *
  // 256 = 1207.
  EXPECT_EQ(before.serial, 1207);
  EXPECT_TRUE(before.fields.empty());
  EXPECT_EQ(after.fields, (JournalFields{"Via Roma 4", "Marco", "Aurora"}));
  // The first entry was recorded before the fields were given, so only this amendment can put the
  // site into its listing below.
  ASSERT_TRUE(recorder.amend(before.id, {"Via Roma 4", "Marco", "Aurora"}));
  const std::vector<JournalEntry> listed = journal->list();
  ASSERT_EQ(listed.size(), 2u);
  for (const JournalEntry& e : listed) {
    EXPECT_EQ(e.fields.site, "Via Roma 4");
    EXPECT_TRUE(e.image.empty());  // a list carries no images
  }
  // The first eight characters of an id are enough for find, and the entry it gives carries the
  // full image that list leaves out.
  EXPECT_EQ(journal->find(after.id.substr(0, 8))->image, image);
}

// An entry exported is the file SAVE writes for the same configuration: releases 0, passwords
// as the device held them.
TEST(JournalEntryFile, IsWhatSaveWritesForTheEntrysConfiguration) {
  setAssetRoot(IXA_TEST_ASSET_ROOT);
  const CFG_versions versions = CFG_versions::getFromJsonAsset();
  const auto plans = std::make_shared<const Channel_Plans>(Channel_Plans::getFromJsonAsset());
  const auto description =
      OrvDevice::getFromJsonAsset("assets/configs/devs/4410.json", IxaUsbDefaults());
  ASSERT_TRUE(description);
  OrvDeviceDsp held = *description;
  // The releases are set to values other than 0, because the clearing in the exported file could
  // not be seen otherwise. The password and the attenuation are changed so that the entry differs
  // from the plain description.
  held.info.hw = 3;
  held.info.fw = 41;
  held.info.psw_usr = 412;
  held.inputs.at(1).att.value = 9;
  const cfg_version& layout = versions.requireVersion(held.cfgversion);
  JournalEntry entry;
  entry.id = "e";
  entry.modelId = 4410;
  entry.layout = layout.name;
  entry.image = OrvDeviceDsp(held).encodeImage(layout, plans->getPlan(held.extras.plans.value));

  // What a READ of that device shows, then SAVE: the releases cleared, the model encoded.
  OrvDeviceDsp saved = *description;
  // The expected file is built by hand from the entry's image. The releases must be cleared after
  // the decoding, since fromBufferToDevice would bring 3 and 41 back from the image.
  saved.fromBufferToDevice(std::span<const std::uint8_t>(entry.image), layout, plans);
  saved.info.hw = 0;
  saved.info.fw = 0;
  const std::vector<std::uint8_t> expected =
      saved.encodeImage(layout, plans->getPlan(saved.extras.plans.value));
  const std::vector<std::uint8_t> file = journalEntryFile(entry, *description, versions, plans);

  EXPECT_EQ(file, expected);
  // Two spot checks on the bytes themselves, so that an error shared by both ways of building the
  // file would still show: the hardware release is 0 and the password is still 412.
  EXPECT_EQ(file[static_cast<std::size_t>(layout.relHW)], 0);
  EXPECT_EQ(OrvDeviceDsp::getPswUsrOnly(layout, file), 412);
  // The description is for model 4410, so an entry of another model must be refused instead of
  // being decoded with the wrong description.
  entry.modelId = 4210;
  EXPECT_THROW(journalEntryFile(entry, *description, versions, plans), std::invalid_argument);
}

}  // namespace
}  // namespace ixa
