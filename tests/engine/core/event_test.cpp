/*
 * Checks the calling order, the snapshot and the lifetime rules of Event. Handlers append a word
 * to the shared list `heard`, and the tests compare the whole list after a Raise, so a missing,
 * extra or misplaced call shows up. The fixture's engine carries the objects the listeners sit on,
 * and its RunFrame completes their destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"

namespace {

struct Listener : engine::Component {
    // Must be set before the first Raise, because Heard uses it unchecked; MakeListener does so.
    std::vector<std::string>* out = nullptr;
    std::string name;
    void Heard(int value) { out->push_back(name + std::to_string(value)); }
};

// Not a component, to show that member functions of ordinary types can subscribe too.
struct Plain {
    std::vector<std::string>* out;
    void Heard(int value) { out->push_back("plain" + std::to_string(value)); }
};

class Events : public ::testing::Test {
protected:
    engine::Engine engine{{.fixedStep = 1.0 / 60, .installModules = false}};
    std::vector<std::string> heard;

    Listener& MakeListener(const std::string& name) {
        auto& listener = engine::Object::Create(name).AddComponent<Listener>();
        listener.out = &heard;
        listener.name = name;
        return listener;
    }
};

TEST_F(Events, RaiseCallsInSubscriptionOrderAndUnsubscribeRemovesTheLastEqual) {
    engine::Event<int> event;
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Plain plain{&heard};
    event.Subscribe(&a, &Listener::Heard);
    event.Subscribe(&b, &Listener::Heard);
    event.Subscribe(&a, &Listener::Heard);
    event.Subscribe(&plain, &Plain::Heard);
    // Only the address matters: it is the key by which the lambda is unsubscribed later.
    int lambdaKey = 0;
    event.Subscribe(&lambdaKey, [&](int v) { heard.push_back("lambda" + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a1", "plain1", "lambda1"}));

    heard.clear();
    event.Unsubscribe(&a, &Listener::Heard);  // the second subscription of a goes
    event.Unsubscribe(&lambdaKey);
    event.Raise(2);
    // Had the first subscription of a been removed instead, b2 would come before a2.
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b2", "plain2"}));
}

TEST_F(Events, ARaiseRunsTheSnapshotTakenWhenItWasRaised) {
    engine::Event<int> event;
    int first = 0;
    int second = 0;
    int added = 0;
    // Changes the event while it is being raised: one handler is removed and another added before
    // the list has been gone through.
    event.Subscribe(&first, [&](int) {
        event.Unsubscribe(&second);
        event.Subscribe(&added, [&](int) { heard.push_back("added"); });
        heard.push_back("first");
    });
    event.Subscribe(&second, [&](int) { heard.push_back("second"); });
    event.Raise(0);
    // The second handler still runs, although it was unsubscribed before its turn.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    event.Raise(0);
    // The handler added during the first raise runs now; the one added during this raise waits.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST_F(Events, ADestroyedTargetIsSkippedAndDropped) {
    engine::Event<int> event;
    Listener& gone = MakeListener("gone");
    Listener& kept = MakeListener("kept");
    event.Subscribe(&gone, &Listener::Heard);
    event.Subscribe(&kept, &Listener::Heard);
    int key = 0;
    // The last argument ties the lambda to an object, so it goes when that object is destroyed,
    // even though its key, a local int, lives on.
    event.Subscribe(
        &key, [&](int) { heard.push_back("owned"); }, &gone.GetObject());
    engine::Destroy(gone.GetObject());
    event.Raise(3);  // before the end of the frame: already skipped
    EXPECT_EQ(heard, (std::vector<std::string>{"kept3"}));
    // Two of the three subscriptions belonged to the destroyed object, and both are gone before
    // the frame ends.
    EXPECT_EQ(event.Count(), 1);
    engine.RunFrame();  // memory released; the event holds nothing of it
    event.Raise(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept3", "kept4"}));
}

}  // namespace
