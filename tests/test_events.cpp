// Listener order: lower priority first, equal priorities in the order of adding, and a
// handled event stops there.

#include "ofEvents.h"

#include <gtest/gtest.h>

TEST(Events, ListenersRunByPriorityThenByOrderOfAdding) {
	ofEvent<ofKeyEventArgs> event;
	std::string order;
	auto listener = [&order](char name) {
		return [&order, name](ofKeyEventArgs&) {
			order += name;
			return false;
		};
	};
	event.add(listener('c'), OF_EVENT_ORDER_AFTER_APP);
	event.add(listener('a'), OF_EVENT_ORDER_APP);
	event.add(listener('z'), OF_EVENT_ORDER_BEFORE_APP);
	event.add(listener('b'), OF_EVENT_ORDER_APP);
	// The handle that add returns is kept so that this listener can be removed before notify runs;
	// the missing 'x' in the expected "zabcd" shows it is gone.
	const int removed = event.add(listener('x'), OF_EVENT_ORDER_APP);
	event.add(listener('d'), OF_EVENT_ORDER_AFTER_APP);
	event.remove(removed);
	ofKeyEventArgs args;
	// notify returns false here because no listener returns true, so none of them handled the
	// event.
	EXPECT_FALSE(event.notify(args));
	EXPECT_EQ(order, "zabcd");
}

TEST(Events, AHandledEventGoesNoFurther) {
	ofEvent<ofEventArgs> event;
	int later = 0;
	event.add([](ofEventArgs&) { return true; }, OF_EVENT_ORDER_APP);
	// The comma expression counts the call and then returns false; it must never run, because the
	// earlier listener returns true.
	event.add([&later](ofEventArgs&) { return ++later, false; }, OF_EVENT_ORDER_AFTER_APP);
	ofEventArgs args;
	EXPECT_TRUE(event.notify(args));
	EXPECT_EQ(later, 0);
}

TEST(Events, APressedModifierArrivesWithItsGenericCodeFirst) {
	ofCoreEvents events;
	std::vector<int> pressed;
	events.keyPressed.add([&pressed](ofKeyEventArgs& key) { return pressed.push_back(key.key), false; });
	// Each of the first four codes is expected to arrive after a generic code: 1, 2, 4 and 16 in
	// turn. 'q' arrives alone.
	for (int key : {0xE60, 0xE63, 0xE64, 0xE67, int('q')}) {
		ofKeyEventArgs args;
		args.key = key;
		events.notifyKeyEvent(args);
	}
	EXPECT_EQ(pressed, std::vector<int>({1, 0xE60, 2, 0xE63, 4, 0xE64, 16, 0xE67, 'q'}));
}
