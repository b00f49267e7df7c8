#pragma once
#include "engine/ui/EventSystem.h"

/// Routes one kind of pointer event of `trigger` to `handler` on `target`. The trigger holds a
/// weak reference: it may outlive the surface component.
template <class T>
void listen(EventTrigger& trigger, PointerEventKind type, T& target, void (T::*handler)(PointerEvent&)) {
    Ref<T> self = &target;
    trigger.addListener(type, [self, handler](PointerEvent& e) {
        if (self)
            (self.get()->*handler)(e);
    });
}
