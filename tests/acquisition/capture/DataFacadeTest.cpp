#include "acquisition/capture/DataCollector.h"
#include "acquisition/storage/DllSafeConditionImplementation.h"
#include "foundation/settings/DeviceSettings.h"
#include "foundation/settings/Settings.h"
#include "support/capture/DemoFacade.h"
#include "support/storage/StoreFixture.h"

#include <gmock/gmock.h>

#include <atomic>

using testing::ElementsAre;

namespace {

class DataFacadeTest : public testing::Test {
protected:
    void SetUp() override { Settings::GetInstance().SetDeviceConfigurations({}); }
};

} // namespace

TEST_F(DataFacadeTest, BothDemonstrationDevicesComeInOneReportAndKeepTheirIds)
{
    std::vector<DeviceId> ids;
    {
        DemoFacade demo;
        ids = {demo.mVorsk, demo.mVorsk16};
        EXPECT_THAT(demo.GetReports(), ElementsAre(ids));
        EXPECT_EQ(demo.mFacade->GetDeviceConfigurationById(demo.mVorsk)->GetName(), "Demo Vorsk");
        EXPECT_EQ(demo.mFacade->GetDeviceConfigurationById(demo.mVorsk16)->GetName(), "Demo Vorsk16");
        EXPECT_EQ(demo.mFacade->GetDeviceSettings(demo.mVorsk16)->GetSampleRateOption().DigitalSampleRateHz(),
                  16'000'000u);
        demo.mFacade->GetDeviceConfigurationById(demo.mVorsk)->SetName("Bench");
        demo.mFacade->SaveDeviceConfigurations();
    }
    Settings::DeleteInstance();

    DemoFacade again;
    EXPECT_EQ(again.mFacade->GetConnectedDeviceIds(), ids);
    EXPECT_EQ(again.mFacade->GetDeviceConfigurationById(ids[0])->GetName(), "Bench");
}

TEST_F(DataFacadeTest, UnusableStoredConfigurationsAreDropped)
{
    const DeviceId kept(5, DeviceType::Vorsk16);
    Settings::GetInstance().SetDeviceConfigurations({std::make_shared<DeviceConfiguration>(kept, true),
                                                     std::make_shared<DeviceConfiguration>(kept, true),
                                                     std::make_shared<DeviceConfiguration>(), nullptr});
    DemoFacade demo;
    EXPECT_THAT(demo.mFacade->GetConnectedDeviceIds(), ElementsAre(kept, demo.mVorsk));
    demo.mFacade->SaveDeviceConfigurations();
    EXPECT_EQ(Settings::GetInstance().GetDeviceConfigurations().size(), 2u);
}

TEST_F(DataFacadeTest, EndsInTheMiddleOfAHandShakeThatNobodyAnswers)
{
    std::atomic<bool> reported = false;
    DataFacade facade(std::make_shared<DllSafeConditionImplementation>());
    QObject::connect(&facade, &DataFacade::ConnectedDevicesChanged, [&] { reported = true; });
    facade.BeginConnect(DeviceSearch::DemonstrationOnly);
    EXPECT_TRUE(Eventually([&] { return reported.load(); }));
    facade.EndConnect();
}

TEST_F(DataFacadeTest, ACaptureThatCannotStartFailsAndTheNextOneWorks)
{
    DemoFacade demo;
    const std::shared_ptr<Capture> impossible[] = {
        demo.MakeCapture({999'999, DeviceType::Vorsk}, 1'000'000, 1000),
        demo.MakeCapture(demo.mVorsk, 1'234'567, 1000),
        demo.MakeCapture(demo.mVorsk16, 100'000'000, 1000, {0, 1, 2, 3}),
        demo.MakeCapture(demo.mVorsk16, 1'000'000, 1000, {2, 16}),
    };
    for (const auto& capture : impossible) {
        EXPECT_FALSE(demo.Run(capture));
        demo.mFacade->StopThreads();
    }

    // The device's own set-up has 16 channels on, at another rate.
    const auto capture = demo.MakeCapture(demo.mVorsk16, 100'000'000, 5'000'000, {1, 8, 15});
    EXPECT_TRUE(demo.Run(capture));
    const Signal signal = ReadSignal(*capture->mDeviceCollection->GetBitCollection({demo.mVorsk16.mDeviceId, 8}));
    EXPECT_THAT(signal.mEdges.size(), testing::AllOf(testing::Gt(200u), testing::Lt(700u)));
}

TEST(DataCollectorTest, StoresUntilFullAndThenOnlyAsksForTheStop)
{
    const TestStore store = MakeLiveStore(8, PackingType::BytePerSample);
    store.mProgressManager->SetCaptureSampleCounts(0, 150);
    int stops = 0;
    DataCollector collector(store.mDeviceCollection, [&] { ++stops; });
    for (int buffer = 0; buffer < 3; ++buffer)
        collector.OnData(store.mDeviceId, SampleBuffer(100));
    EXPECT_EQ(store.mProgressManager->GetOverallProgress().mSamplesCollected, 200u);
    EXPECT_EQ(stops, 1);

    collector.OnError(store.mDeviceId, StreamFailure::Device);
    EXPECT_FALSE(store.mProgressManager->HasError()) << "a full capture is not lost with its device";

    store.mProgressManager->SetTargetSample(1000);
    collector.Close();
    collector.OnData(store.mDeviceId, SampleBuffer(100));
    collector.OnError(store.mDeviceId, StreamFailure::Device);
    EXPECT_EQ(store.mProgressManager->GetOverallProgress().mSamplesCollected, 200u);
    EXPECT_FALSE(store.mProgressManager->HasError());
}
