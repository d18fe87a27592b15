#pragma once

#include <FL/Fl_Widget.H>
#include <glib-object.h>

#include "accessible_node.h"

// The ATK types of the tree's objects, one for each role: each carries the
// interfaces of its role alone, so that a button offers no text and a field
// no action. Every object reads its widget whenever it is asked; a change it
// makes (the focus, a field's caret) asks the tree for a sync.
//
// An application, a label: an object with children and states, where it
//   stands (AtkComponent), and the focus given on request.
// A frame or an alert: a window (AtkWindow).
// A push button: one action, its click, done in the toolkit's loop, never
//   inside the bus's call (Run's click returns only when its run ends).
// An entry: a field's text and caret (AtkText), one run of no attributes,
//   one line.
// An image: the picture, its size and place (AtkImage), and its description
//   in words, counted when a reader asks.
namespace accessible {

GType typeFor(Role role);

// A click asked for through a button's action and not yet done is dropped.
void cancelPress(Fl_Widget& button);

}  // namespace accessible
