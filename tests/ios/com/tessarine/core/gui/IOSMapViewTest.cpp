#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/gui/AbstractMapViewMarker.h"
#include "com/tessarine/core/gui/AbstractMapViewOverlay.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSMapView.h"
#include "ios/com/tessarine/core/gui/IOSMapViewMarker.h"
#include "ios/com/tessarine/core/gui/IOSMapViewOverlay.h"
#include "support/ExceptionAssertions.h"
#include "support/ImageFixtures.h"
#include "support/LogAssertions.h"
#include "support/StorageRoots.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::gui;
using com::tessarine::core::location::Coordinate2D;
using ios::com::tessarine::core::gui::IOSGUICreator;
using ios::com::tessarine::core::gui::IOSMapView;
using ios::com::tessarine::core::gui::IOSMapViewMarker;
using ios::com::tessarine::core::gui::IOSMapViewOverlay;

namespace {

class ForeignMarker : public AbstractMapViewMarker {
public:
    SPClass getClass() const override { return AbstractMapViewMarker::classObject; }
};

class ForeignOverlay : public AbstractMapViewOverlay {
public:
    SPClass getClass() const override { return AbstractMapViewOverlay::classObject; }
};

// Calls action and expects an IllegalArgumentException with text.
template <typename Action> void expectRefused(const Action& action, const std::string& text) {
    try {
        action();
        ADD_FAILURE() << "not refused: " << text;
    } catch (const IllegalArgumentException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("IllegalArgumentException: " + text + " at "))
            << e.what();
    }
}

class IOSMapViewTest : public ::testing::Test {
protected:
    std::shared_ptr<IOSMapView> newMap() { return std::make_shared<IOSMapView>(Rectangle(10, 20, 300, 200), 2.0f); }

    IOSGUICreator creator;
};

TEST_F(IOSMapViewTest, MarkersOverlaysAndCoordinatesStartAsDocumented) {
    const SPMapViewMarker marker = creator.createMapViewMarker();
    EXPECT_TRUE(marker->isCalloutShown());
    EXPECT_FALSE(marker->isAccessoryButtonShown());
    EXPECT_EQ(0, marker->getTag());
    EXPECT_EQ("", marker->getTitle());
    EXPECT_EQ(0.0, marker->getCoordinate().latitude);
    EXPECT_EQ(0.0, marker->getCoordinate().longitude);
    EXPECT_EQ(nullptr, std::static_pointer_cast<IOSMapViewMarker>(marker)->getImage());

    const SPMapViewOverlay overlay = creator.createMapViewOverlay();
    const Color4<unsigned char> fill = overlay->getFillColor();
    const Color4<unsigned char> stroke = overlay->getStrokeColor();
    EXPECT_EQ((std::vector<int>{0, 230, 0, 255}), (std::vector<int>{fill.r, fill.g, fill.b, fill.a}));
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), (std::vector<int>{stroke.r, stroke.g, stroke.b, stroke.a}));
    EXPECT_EQ(1.0f, overlay->getLineWidth());

    const Coordinate2D coordinate(10, 20);
    EXPECT_EQ(20.0, coordinate.longitude);
    EXPECT_EQ(10.0, coordinate.latitude);
}

TEST_F(IOSMapViewTest, UnknownMapTypesAndTrackingModesAreTheDefault) {
    const std::shared_ptr<IOSMapView> map = newMap();
    const std::vector<std::pair<int32, int32>> cases = {{5, 0}, {2, 2}, {1, 1}, {-1, 0}, {0, 0}};
    for (const auto& entry : cases) {
        map->setMapType(entry.first);
        EXPECT_EQ(entry.second, map->getMapType()) << entry.first;
        map->setUserTrackingMode(entry.first);
        EXPECT_EQ(entry.second, map->getUserTrackingMode()) << entry.first;
    }
}

TEST_F(IOSMapViewTest, MarkersBelongToOneMapAtATime) {
    const std::shared_ptr<IOSMapView> map = newMap();
    const std::shared_ptr<IOSMapView> other = newMap();
    const SPMapViewMarker marker = creator.createMapViewMarker();
    map->addMarker(marker);
    expectRefused([&]() { map->addMarker(marker); }, "the passed MapViewMarker is already added to a map");
    expectRefused([&]() { other->addMarker(marker); }, "the passed MapViewMarker is already added to a map");
    EXPECT_EQ(1u, map->getMarkers().size());
    // Removing from a map that does not hold it does nothing.
    other->removeMarker(marker);
    EXPECT_TRUE(std::static_pointer_cast<IOSMapViewMarker>(marker)->isAddedToMap());

    const SPMapViewMarker foreign = std::make_shared<ForeignMarker>();
    for (const SPMapViewMarker& invalid : {foreign, SPMapViewMarker()}) {
        expectRefused([&]() { map->addMarker(invalid); },
                      "the passed SPMapViewMarker is not a valid SPIOSMapViewMarker");
        expectRefused([&]() { map->removeMarker(invalid); },
                      "the passed SPMapViewMarker is not a valid SPIOSMapViewMarker");
    }

    map->removeAllMarkers();
    EXPECT_TRUE(map->getMarkers().empty());
    other->addMarker(marker);
    other->removeMarker(marker);
    map->addMarker(marker);
    EXPECT_EQ(1u, map->getMarkers().size());
}

TEST_F(IOSMapViewTest, OverlaysTakeTheirCoordinatesWhenAdded) {
    const std::shared_ptr<IOSMapView> map = newMap();
    const SPMapViewOverlay empty = creator.createMapViewOverlay();
    map->addOverlay(empty);
    expectRefused([&]() { map->addOverlay(empty); }, "the passed SPMapViewOverlay is already added to a map");
    expectRefused([&]() { map->addOverlay(std::make_shared<ForeignOverlay>()); },
                  "the passed SPMapViewOverlay is not a valid SPIOSMapViewOverlay");

    const SPMapViewOverlay line = creator.createMapViewOverlay();
    line->addCoordinates({Coordinate2D(1, 2), Coordinate2D(3, 4)});
    map->addOverlay(line);
    line->addCoordinates({Coordinate2D(5, 6)});
    const auto platformLine = std::static_pointer_cast<IOSMapViewOverlay>(line);
    EXPECT_EQ(2u, platformLine->getPolyline().size());
    map->removeOverlay(line);
    map->addOverlay(line);
    EXPECT_EQ(3u, platformLine->getPolyline().size());
    EXPECT_EQ(6.0, platformLine->getPolyline()[2].longitude);
    map->removeAllOverlays();
    EXPECT_FALSE(platformLine->isAddedToMap());
}

// A map that goes lets its markers and overlays go too: another map can take them.
TEST_F(IOSMapViewTest, ItemsAreFreeForAnotherMapOnceTheirMapIsGone) {
    const SPMapViewMarker marker = creator.createMapViewMarker();
    const SPMapViewOverlay overlay = creator.createMapViewOverlay();
    {
        const std::shared_ptr<IOSMapView> map = newMap();
        map->addMarker(marker);
        map->addOverlay(overlay);
    }
    const std::shared_ptr<IOSMapView> next = newMap();
    next->addMarker(marker);
    next->addOverlay(overlay);
    EXPECT_EQ(1u, next->getMarkers().size());
    EXPECT_EQ(1u, next->getOverlays().size());
}

TEST_F(IOSMapViewTest, FramesRegionsAndPointsConvert) {
    const std::shared_ptr<IOSMapView> map = newMap();
    const Rectangle frame = map->getFrame();
    EXPECT_EQ((std::vector<float32>{10, 20, 300, 200}),
              (std::vector<float32>{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}));

    map->setRegion(Coordinate2D(48, 2), Coordinate2D(10, 20));
    const Coordinate2D centre = map->convertPointToCoordinate(Point2D(150, 100));
    EXPECT_NEAR(48.0, centre.latitude, 1e-9);
    EXPECT_NEAR(2.0, centre.longitude, 1e-9);
    // Longitude is linear across the frame; latitude follows Web Mercator, so the top edge is less far north
    // of the centre than the bottom edge is south of it.
    EXPECT_NEAR(-8.0, map->convertPointToCoordinate(Point2D(0, 100)).longitude, 1e-9);
    EXPECT_NEAR(12.0, map->convertPointToCoordinate(Point2D(300, 100)).longitude, 1e-9);
    const float64 top = map->convertPointToCoordinate(Point2D(150, 0)).latitude;
    const float64 bottom = map->convertPointToCoordinate(Point2D(150, 200)).latitude;
    EXPECT_GT(top, 48.0);
    EXPECT_LT(bottom, 48.0);
    EXPECT_LT(top - 48.0, 48.0 - bottom);
    EXPECT_NEAR(10.0, top - bottom, 0.1);

    const float64 notANumber = std::numeric_limits<float64>::quiet_NaN();
    const std::vector<std::pair<Coordinate2D, Coordinate2D>> refused = {
        {Coordinate2D(notANumber, 0), Coordinate2D(1, 1)},
        {Coordinate2D(91, 0), Coordinate2D(1, 1)},
        {Coordinate2D(0, 0), Coordinate2D(-1, 1)},
        {Coordinate2D(0, std::numeric_limits<float64>::infinity()), Coordinate2D(1, 1)},
    };
    ::testing::internal::CaptureStdout();
    for (const auto& region : refused) {
        map->setRegion(region.first, region.second);
    }
    map->setRegionSpan(Coordinate2D(notANumber, 1));
    map->setCenterCoordinate(Coordinate2D(-90.5, 0));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "A map region centred on latitude nan"));
    EXPECT_EQ(48.0, map->getCenterCoordinate().latitude);
    EXPECT_EQ(20.0, map->getRegionSpan().longitude);
    map->setRegionSpan(Coordinate2D(5, 6));
    EXPECT_EQ(48.0, map->getCenterCoordinate().latitude);
    EXPECT_EQ(6.0, map->getRegionSpan().longitude);
}

TEST_F(IOSMapViewTest, ACaptureIsATransparentImageOfTheFrameAtTheScreensScale) {
    const SPImage capture = newMap()->captureImage();
    ASSERT_NE(nullptr, capture->getPixels());
    EXPECT_EQ(600, capture->getWidth());
    EXPECT_EQ(400, capture->getHeight());
    EXPECT_TRUE(capture->getHasAlpha());
    EXPECT_EQ(0, capture->getPixels()[4 * (600 * 200 + 300) + 3]);

    const std::shared_ptr<IOSMapView> empty = std::make_shared<IOSMapView>(Rectangle(), 2.0f);
    EXPECT_EQ(nullptr, empty->captureImage()->getPixels());
}

TEST_F(IOSMapViewTest, MarkerImagesLoadFromTheirFilesOrTheMarkerIsAPin) {
    testsupport::TemporaryFolder folder;
    const std::string picture = folder.path + "/pin.png";
    const std::vector<uint8> file =
        testsupport::imagefixtures::png(2, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 0, 255});
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const std::string broken = folder.path + "/broken.png";
    std::ofstream(broken) << "not an image";

    const auto marker = std::static_pointer_cast<IOSMapViewMarker>(creator.createMapViewMarker());
    marker->setImagePath(picture);
    ASSERT_NE(nullptr, marker->getImage());
    EXPECT_EQ(2, marker->getImage()->getWidth());
    EXPECT_EQ(picture, marker->getImagePath());
    ::testing::internal::CaptureStdout();
    for (const std::string& unusable : {broken, folder.path + "/missing.png"}) {
        marker->setImagePath(unusable);
        EXPECT_EQ(nullptr, marker->getImage()) << unusable;
        EXPECT_EQ(unusable, marker->getImagePath());
    }
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING",
                                    "The marker image '" + folder.path + "/missing.png' cannot be read"));
}

class LoadRecorder : public MapViewListener {
public:
    LoadRecorder(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}
    void mapWillStartLoading(const SPMapView& map) override { log.push_back(name + " started" + of(map)); }
    void mapDidFinishLoading(const SPMapView& map) override { log.push_back(name + " finished" + of(map)); }
    void mapDidFailLoading(const SPMapView& map, const SPError& error) override {
        log.push_back(name + " failed " + error->getMessage() + of(map));
    }
    SPClass getClass() const override { return MapViewListener::classObject; }

private:
    static std::string of(const SPMapView& map) { return map ? "" : " without map"; }

    std::vector<std::string>& log;
    const std::string name;
};

TEST_F(IOSMapViewTest, LoadNoticesReachEachListenerOnceInOrder) {
    const std::shared_ptr<IOSMapView> map = newMap();
    std::vector<std::string> log;
    const auto first = std::make_shared<LoadRecorder>(log, "first");
    const auto second = std::make_shared<LoadRecorder>(log, "second");
    map->addMapViewListener(first);
    map->addMapViewListener(second);
    map->addMapViewListener(first);
    map->notifyMapViewListenersLoadStarted();
    map->removeMapViewListener(second);
    map->notifyMapViewListenersLoadFinished();
    map->notifyMapViewListenersLoadFailed(std::make_shared<Error>(3, "offline", nullptr));
    EXPECT_EQ((std::vector<std::string>{"first started", "second started", "first finished", "first failed offline"}),
              log);
    EXPECT_THROW(map->addMapViewListener(nullptr), NullPointerException);
}

TEST_F(IOSMapViewTest, ShowingIsRemembered) {
    const std::shared_ptr<IOSMapView> map = newMap();
    EXPECT_FALSE(map->isVisible());
    map->show();
    EXPECT_TRUE(map->isVisible());
    map->hide();
    EXPECT_FALSE(map->isVisible());
}

} // namespace
