// Every editor over many random images and the default data file: OK without an edit changes
// no byte outside the editor's own fields, a second OK changes nothing more, and Cancel or the
// close box change nothing at all.

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

#include "core/app_context.h"
#include "core/data_file.h"
#include "core/memory_layout.h"
#include "editors/channels/frm_batch.h"
#include "editors/channels/frm_channel.h"
#include "editors/memory/frm_memory_map.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/frm_broadcast_channels.h"
#include "editors/settings/frm_opt_features.h"
#include "editors/signalling/frm_dtmf.h"
#include "editors/signalling/frm_five_tone.h"
#include "editors/signalling/frm_msk.h"
#include "editors/signalling/frm_two_tone.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using layout::Region;

constexpr int kRandomImages = 16;

// The default data file, then random images: half with random band limits, half with the
// limits of one of the three band types, so that channels inside the bands show too.
std::vector<MemoryImage> Images() {
    std::vector<MemoryImage> images;
    AppContext context;
    context.AppFolder = RADIOCPS_BIN_DIR "/";
    if (LoadDefaultFile(context)) images.push_back(context.image);
    std::mt19937 random(20261215);
    for (int n = 0; n < kRandomImages; ++n) {
        MemoryImage image;
        for (auto& b : image.bytes()) b = std::uint8_t(random());
        if (n % 2) WriteBandLimits(LimitsForBandType(n % 3), image);
        images.push_back(image);
    }
    return images;
}

struct Regions {
    std::vector<Region> list;
    bool contains(std::size_t a) const {
        for (const Region& r : list)
            if (r.contains(a)) return true;
        return false;
    }
};

// The first address outside the editor's fields that differs, or -1.
long FirstStrayChange(const MemoryImage& before, const MemoryImage& after, const Regions& own) {
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if (before.at(a) != after.at(a) && !own.contains(a)) return long(a);
    return -1;
}

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(AppContext&)> open;
    const char* okName;
    const char* cancelName;
    Regions own;
};

Regions BroadcastRegions(const settings::BroadcastReceiver& receiver) {
    Regions r;
    for (int row = 0; row < settings::kBroadcastRows; ++row) {
        const auto a = layout::Address(settings::BroadcastRowAddress(receiver, row));
        r.list.push_back({a, layout::Address(a + 3)});
    }
    return r;
}

template <typename Dialog>
std::function<std::unique_ptr<QDialog>(AppContext&)> Opener() {
    return [](AppContext& c) { return std::unique_ptr<QDialog>(new Dialog(c)); };
}

std::vector<DialogCase> DialogCases() {
    // The DTMF call entries 9-12 hold the channel bookkeeping: they are not the dialog's.
    const Region dtmfCallsBefore{layout::kDtmfCallList.first,
                                 layout::Address(layout::kDtmfEntriesSharedWithChannels.first - 1)};
    const Region dtmfCallsAfter{layout::Address(layout::kDtmfEntriesSharedWithChannels.last + 1),
                                layout::kDtmfCallList.last};
    return {
        {"optional features", Opener<FrmOptFeatures>(), "cmdOK", "cmdCancel", {{layout::kOptionalFeatures}}},
        {"FM radio",
         [](AppContext& c) { return std::unique_ptr<QDialog>(new FrmBroadcastChannels(c, settings::kFmRadio)); },
         "Command1", "Command2", BroadcastRegions(settings::kFmRadio)},
        {"AM",
         [](AppContext& c) { return std::unique_ptr<QDialog>(new FrmBroadcastChannels(c, settings::kAmReceiver)); },
         "Command1", "Command2", BroadcastRegions(settings::kAmReceiver)},
        {"DTMF", Opener<signalling::FrmDTMF>(), "Command1(0)", "Command1(1)",
         {{layout::kDtmfBeginCode, layout::kDtmfEndCode, dtmfCallsBefore, dtmfCallsAfter, layout::kDtmfSettings}}},
        {"2-Tone", Opener<signalling::Frm2Tone>(), "Command1(0)", "Command1(1)", {{layout::kTwoTone}}},
        {"5-Tone", Opener<signalling::Frm5Tone>(), "Command1(0)", "Command1(1)", {{layout::kFiveTone}}},
        {"FSK", Opener<signalling::FrmMSK>(), "Command1(0)", "Command1(1)", {{layout::kFsk}}},
        {"memory map", Opener<FrmMemoryMap>(), "cmdOK", "cmdCancel", {}},
    };
}

class EditorInvariants : public ::testing::Test {
protected:
    void SetUp() override {
        context.prompter = &prompter;
        context.tones = BuildToneTable(kEnglish);
    }
    void useImage(const MemoryImage& image) {
        context.image = image;
        context.image.TakeSnapshot();
        ReadBandLimits(context.image, context.bands);
    }
    void click(QDialog& dialog, const char* button) {
        auto* b = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    testing::ScriptedPrompter prompter;
    AppContext context;
};

TEST_F(EditorInvariants, DialogsStoreOnlyTheirOwnFieldsAndCancelStoresNothing) {
    const std::vector<MemoryImage> images = Images();
    ASSERT_EQ(int(images.size()), kRandomImages + 1);
    for (const DialogCase& c : DialogCases()) {
        for (std::size_t n = 0; n < images.size(); ++n) {
            SCOPED_TRACE(std::string(c.name) + ", image " + std::to_string(n));
            useImage(images[n]);
            bool refused = false;
            {
                auto dialog = c.open(context);
                dialog->show();
                prompter.messages.clear();
                click(*dialog, c.okName);
                // A dialog may refuse OK for a value it cannot accept (an FSK own ID of one or
                // two digits): then it says so, stays open and stores nothing.
                refused = dialog->isVisible();
                if (refused) EXPECT_FALSE(prompter.messages.empty()) << "OK neither closed nor said why";
            }
            const MemoryImage once = context.image;
            EXPECT_EQ(FirstStrayChange(images[n], once, refused ? Regions{} : c.own), -1);
            if (!refused) {
                auto dialog = c.open(context);
                dialog->show();
                click(*dialog, c.okName);
                EXPECT_EQ(FirstStrayChange(once, context.image, Regions{}), -1) << "a second OK changed more";
            }

            for (int way = 0; way < 2; ++way) {
                useImage(images[n]);
                auto dialog = c.open(context);
                dialog->show();
                if (way == 0) click(*dialog, c.cancelName);
                else dialog->close();  // the close box
                EXPECT_EQ(FirstStrayChange(images[n], context.image, Regions{}), -1)
                    << (way == 0 ? "Cancel" : "the close box") << " changed the image";
            }
        }
    }
}

// The channel table: records, names, VFOs and the channel bookkeeping are its fields; opening
// it erases channels outside the bands, and opening it again changes nothing more.
TEST_F(EditorInvariants, ChannelTableStoresOnlyChannelFields) {
    const Regions own{{layout::kChannels, layout::kChannelNames, layout::kVfo0Record, layout::kVfo0Offset,
                       layout::kVfo1Record, layout::kVfo1Offset, layout::kChannelInUseMap, layout::kScanMap,
                       {layout::kCurrentChannel, layout::kCurrentChannel}}};
    const std::vector<MemoryImage> images = Images();
    for (std::size_t n = 0; n < images.size(); ++n) {
        SCOPED_TRACE("image " + std::to_string(n));
        useImage(images[n]);
        for (int pass = 0; pass < 2; ++pass) {
            const MemoryImage before = context.image;
            FrmChannel table(context);
            table.show();
            table.SaveData();
            table.close();
            EXPECT_EQ(FirstStrayChange(before, context.image, pass == 0 ? own : Regions{}), -1)
                << (pass == 0 ? "the first opening" : "a second opening");
        }
    }
}

// The batch dialog with its defaults: Apply changes only channels 1-199 (records 0-198), their
// names and the channel maps, a second Apply changes nothing more, and Close or the close box
// change nothing.
TEST_F(EditorInvariants, BatchWithDefaultsStoresOnlyItsChannels) {
    const Regions own{{{layout::kChannels.first, layout::Address(layout::channelRecord(199) - 1)},
                       {layout::kChannelNames.first, layout::Address(layout::channelName(199) - 1)},
                       layout::kChannelInUseMap, layout::kScanMap}};
    const std::vector<MemoryImage> images = Images();
    for (std::size_t n = 0; n < images.size(); ++n) {
        SCOPED_TRACE("image " + std::to_string(n));
        useImage(images[n]);
        {
            FrmBatch batch(context, nullptr);
            batch.show();
            prompter.messages.clear();
            QTest::mouseClick(batch.applyButton(), Qt::LeftButton);
            if (!prompter.messages.empty()) {
                // Limits that hold no frequency at all refuse even the default start: nothing
                // is written, and the box now holds the nearest limit.
                EXPECT_EQ(FirstStrayChange(images[n], context.image, Regions{}), -1);
                QTest::mouseClick(batch.applyButton(), Qt::LeftButton);
            }
            const MemoryImage once = context.image;
            EXPECT_EQ(FirstStrayChange(images[n], once, own), -1);
            QTest::mouseClick(batch.applyButton(), Qt::LeftButton);
            EXPECT_EQ(FirstStrayChange(once, context.image, Regions{}), -1) << "a second Apply changed more";
        }
        for (int way = 0; way < 2; ++way) {
            useImage(images[n]);
            FrmBatch batch(context, nullptr);
            batch.show();
            if (way == 0) QTest::mouseClick(batch.closeButton(), Qt::LeftButton);
            else batch.close();
            EXPECT_EQ(FirstStrayChange(images[n], context.image, Regions{}), -1)
                << (way == 0 ? "Close" : "the close box") << " changed the image";
        }
    }
}

}  // namespace
}  // namespace radiocps
