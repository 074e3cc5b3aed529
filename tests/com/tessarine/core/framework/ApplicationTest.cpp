/*
 * Checks how the one published application passes its notices to registered listeners, and which
 * calls it refuses. Most tests publish an application, register recording listeners, call the
 * notify methods by hand and then compare what the listeners wrote down. A listener keeps its own
 * lists of what it heard, while an optional log shared between listeners shows the order in which
 * they were reached. The remaining tests look at values read straight from the application: sizes,
 * frame interval, timers, creation by class name and the event numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/util/DefaultTimer.h"
#include "support/ExceptionAssertions.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {

// Records every notice it hears, and may act on a tick.
class RecordingListener : public ApplicationAdapter {
public:
    void applicationLaunched(const SPApplicationEvent& event) override { record("launched", event); }
    void applicationFinished(const SPApplicationEvent& event) override { record("finished", event); }
    void applicationDeactivating(const SPApplicationEvent& event) override { record("deactivating", event); }
    void applicationSuspended(const SPApplicationEvent& event) override { record("suspended", event); }
    void applicationActivatingFromSuspension(const SPApplicationEvent& event) override { record("activating", event); }
    void applicationActivated(const SPApplicationEvent& event) override { record("activated", event); }
    void applicationEvent(const SPApplicationEvent& event) override { record("event", event); }
    void applicationTick(const SPApplicationEvent& event) override {
        record("tick", event);
        if (onTick) {
            onTick();
        }
    }

    // The word comes from the handler that ran and the number from the event, so an entry such as
    // "launched:1" ties the two together. One notice adds one entry to heard, eventAddresses, data
    // and fromApplication, so the same index in all four lists describes the same notice.
    void record(const std::string& what, const SPApplicationEvent& event) {
        heard.push_back(what + ":" + std::to_string(event->getType()));
        // Keeping the event would keep its source, the application, which keeps this listener.
        eventAddresses.push_back(event.get());
        data.push_back(event->getData());
        // The source is compared during the delivery and only the result is kept, because the
        // event itself is not held for a later check.
        fromApplication.push_back(event->getSource() == Application::getInstance());
        if (log != nullptr) {
            log->push_back(name);
        }
    }

    // Goes into the shared log, not into heard, so two listeners with different names can still be
    // compared against one expected list.
    std::string name;
    // Borrowed, not owned: the vector must outlive the last notice this listener hears. Null means
    // that the order between listeners is not recorded.
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> heard;
    // For comparing addresses only. The events are not kept alive by this list, so these pointers
    // must not be followed after the delivery.
    std::vector<const ApplicationEvent*> eventAddresses;
    std::vector<SPObject> data;
    std::vector<bool> fromApplication;
    // Runs after the tick has been recorded, so a tick still shows up in heard when this function
    // throws or removes the listener.
    std::function<void()> onTick;
};

// Makes a shared listener ready for registration. Tests that do not compare the order between
// listeners pass a null log.
std::shared_ptr<RecordingListener> listener(const std::string& name, std::vector<std::string>* log) {
    auto made = std::make_shared<RecordingListener>();
    made->name = name;
    made->log = log;
    return made;
}

TEST(ApplicationTest, OnlyOneApplicationMayBePublished) {
    // Made before anything is published, and therefore allowed. The same construction after the
    // next statement is the one that throws, so these two must not change places.
    const auto unpublished = std::make_shared<testsupport::TestApplication>();
    testsupport::PublishedApplication published;
    try {
        testsupport::TestApplication second;
        FAIL() << "a second application was made";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "There can only be one Application instance.",
                                             "Application::Application"));
    }
    // The refused construction has not displaced the application that was published first.
    EXPECT_EQ(published.application, Application::getInstance());
    EXPECT_THROW(Class::forName("com::tessarine::core::framework::Application")->newInstance(), IllegalStateException);
}

TEST(ApplicationTest, EveryNoticeReachesEveryListenerInRegistrationOrderWithOneSharedEvent) {
    testsupport::PublishedApplication application;
    std::vector<std::string> log;
    const auto first = listener("first", &log);
    const auto second = listener("second", &log);
    application->addApplicationListener(first);
    application->addApplicationListener(second);
    // A repeated registration must neither double the notices nor move the listener. If it counted
    // twice, first would hear sixteen entries below instead of eight.
    application->addApplicationListener(first);

    const SPDictionary options = Dictionary::New();
    application->notifyApplicationLaunched(options);
    application->notifyApplicationFinished(SPObject());
    application->notifyApplicationDeactivating(SPObject());
    application->notifyApplicationSuspended(SPObject());
    application->notifyApplicationActivatingFromSuspension(SPObject());
    application->notifyApplicationActivated(SPObject());
    application->notifyApplicationTick(SPObject());
    application->notifyApplicationEvent(ApplicationEvent::MEMORY_WARNING, SPObject());

    // The number after the colon is the event type. The seven notices with a method of their own
    // carry a fixed type, while the last one carries the type handed to notifyApplicationEvent,
    // here 17 for MEMORY_WARNING.
    const std::vector<std::string> expected = {"launched:1",   "finished:3",  "deactivating:4", "suspended:5",
                                               "activating:6", "activated:7", "tick:8",         "event:17"};
    EXPECT_EQ(expected, first->heard);
    EXPECT_EQ(expected, second->heard);
    // The log gains two names per notice, so entries 0 and 1 both belong to the launch.
    EXPECT_EQ("first", log[0]);
    EXPECT_EQ("second", log[1]);
    EXPECT_EQ(first->eventAddresses[0], second->eventAddresses[0]);
    EXPECT_EQ(options, first->data[0]);
    EXPECT_TRUE(first->fromApplication[0]);
}

TEST(ApplicationTest, ListenerChangesDuringADeliveryTakeEffectWithTheNext) {
    testsupport::PublishedApplication application;
    const auto quitter = listener("quitter", nullptr);
    const auto newcomer = listener("newcomer", nullptr);
    // The captures are references on purpose: a copy of the shared pointer to quitter, stored
    // inside quitter's own onTick, would make the listener keep itself alive. The locals outlive
    // both ticks, so the references stay valid.
    quitter->onTick = [&] {
        application->removeApplicationListener(quitter);
        application->addApplicationListener(newcomer);
    };
    application->addApplicationListener(quitter);

    // The first tick reaches quitter alone, whose handler then swaps the registrations. The
    // newcomer must not hear that same tick, and quitter must not hear the second, which leaves
    // one entry with each of them.
    application->notifyApplicationTick(SPObject());
    application->notifyApplicationTick(SPObject());
    EXPECT_EQ(1u, quitter->heard.size());
    EXPECT_EQ(1u, newcomer->heard.size());

    // Removing a listener that was never registered passes without an exception. After the
    // newcomer is removed as well, the third tick finds nobody, so its count stays at 1.
    application->removeApplicationListener(listener("stranger", nullptr));
    application->removeApplicationListener(newcomer);
    application->notifyApplicationTick(SPObject());
    EXPECT_EQ(1u, newcomer->heard.size());
}

// The handler's exception travels through the notify call to the caller. Because thrower is
// registered first, the listener behind it hears nothing of that tick.
TEST(ApplicationTest, AThrowingHandlerStopsTheDelivery) {
    testsupport::PublishedApplication application;
    const auto thrower = listener("thrower", nullptr);
    const auto after = listener("after", nullptr);
    thrower->onTick = [] { throw std::runtime_error("handler failed"); };
    application->addApplicationListener(thrower);
    application->addApplicationListener(after);
    EXPECT_THROW(application->notifyApplicationTick(SPObject()), std::runtime_error);
    EXPECT_TRUE(after->heard.empty());
}

TEST(ApplicationTest, EmptyListenersAndHandlersAreRefused) {
    testsupport::PublishedApplication application;
    for (const bool adding : {true, false}) {
        try {
            adding ? application->addApplicationListener(nullptr) : application->removeApplicationListener(nullptr);
            FAIL() << "an empty listener was taken";
        } catch (const NullPointerException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                                 "The given application listener cannot be null.",
                                                 adding ? "addApplicationListener" : "removeApplicationListener"));
        }
    }
    try {
        // No listener is registered at this point, so the empty handler is refused even when there
        // is nobody to call. The message names the notifier that deliver builds from its
        // arguments.
        application->deliver(nullptr, ApplicationEvent::APPLICATION_TICK, SPObject());
        FAIL() << "an empty handler was taken";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(
            e.getMessage(), "IllegalArgumentException",
            "Tried to create an ApplicationEventNotifier with a null notifyApplicationMethodPointer",
            "ApplicationEventNotifier"));
    }
    // With a valid handler the notifier can be built; an empty listener is refused when the
    // notifier is called. That refusal is an IllegalArgumentException, whereas adding or removing
    // an empty listener gives a NullPointerException.
    const Application::ApplicationEventNotifier notifier(&ApplicationListener::applicationTick,
                                                         ApplicationEvent::APPLICATION_TICK, SPObject());
    EXPECT_THROW(notifier(SPApplicationListener()), IllegalArgumentException);
}

// An application that is not published still takes listeners. It is sending a notice that fails.
TEST(ApplicationTest, NoticesNeedAPublishedApplication) {
    testsupport::TestApplication unpublished;
    unpublished.addApplicationListener(listener("x", nullptr));
    EXPECT_THROW(unpublished.notifyApplicationTick(SPObject()), NullPointerException);
}

TEST(ApplicationTest, SizesFrameIntervalAndTimers) {
    testsupport::PublishedApplication application;
    application->width = 1024;
    application->height = 768;
    EXPECT_EQ(application->getWidth(), application->getWidthInPixels());
    EXPECT_EQ(768u, application->getHeightInPixels());
    // Exact comparison works because the expected value is the same float division, and 0.5 below
    // has an exact binary form.
    EXPECT_EQ(1.0f / 60.0f, application->getFrameInterval());
    application->setFrameInterval(0.5f);
    EXPECT_EQ(0.5f, application->getFrameInterval());
    // Publishing an application does not by itself initialise it.
    EXPECT_FALSE(application->isInitialized());
    EXPECT_EQ(1, Application::getGraphicsMode());

    const std::shared_ptr<util::Timer> timer = application->createTimer();
    ASSERT_TRUE(timer);
    // createTimer hands out a new timer and not the one the application uses for itself.
    EXPECT_NE(application->getTimer(), timer);
    EXPECT_EQ("com::tessarine::core::util::DefaultTimer", timer->getClass()->getName());
    EXPECT_THROW(application->createXMLHttpRequest(), NullPointerException);

    // Without its own timer the application reports a time of zero instead of failing.
    application->timer.reset();
    EXPECT_EQ(0, application->getCurrentTime().getNanoseconds());
}

TEST(ApplicationTest, AnAdapterIsCreatedByNameAndHearsEverything) {
    testsupport::PublishedApplication application;
    const auto adapter =
        Class::newTypedInstance<ApplicationListener>("com::tessarine::core::framework::ApplicationAdapter");
    // The adapter records nothing, so this part passes when neither notice throws.
    application->addApplicationListener(adapter);
    application->notifyApplicationLaunched(SPObject());
    application->notifyApplicationEvent(ApplicationEvent::TOUCH_FOCUS_LOST, SPObject());
    EXPECT_EQ("com::tessarine::core::framework::ApplicationAdapter", adapter->getClass()->getName());
    EXPECT_THROW(Class::forName("com::tessarine::core::framework::ApplicationListener")->newInstance(),
                 IllegalStateException);
}

// The numbers are fixed values that other expectations spell out, such as "event:17" for a memory
// warning.
TEST(ApplicationTest, EventTypesKeepTheirNumbers) {
    EXPECT_EQ(16u, ApplicationEvent::REMOTE_NOTIFICATIONS_REGISTRATION_FAILED);
    EXPECT_EQ(17u, ApplicationEvent::MEMORY_WARNING);
    EXPECT_EQ(18u, ApplicationEvent::TOUCH_FOCUS_LOST);
}

} // namespace
