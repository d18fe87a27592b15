#pragma once

#include <FL/Fl_Input_.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <atk/atk.h>

#include <memory>
#include <string>
#include <vector>

#include "accessible_tree.h"

// One object of the accessible tree: a widget (or the application), the role
// it takes, its ATK object and what was last sent on about it. The object
// points back at its node, and at none once the node is gone (the bridge may
// keep a reference to an object longer than the widget lives).
namespace accessible {

enum class Role { application, frame, alert, pushButton, entry, label, image };

}  // namespace accessible

struct AccessibleTree::Node {
  AtkObject* object = nullptr;  // a reference of the node's own
  accessible::Role role = accessible::Role::application;
  Fl_Widget* widget = nullptr;  // none for the application
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  // What was last sent on.
  bool focused = false;
  bool enabled = true;
  bool showing = false;
  bool active = false;
  std::u32string text;
  int caret = 0;
  // The picture's description as last asked for, kept for the caller.
  std::string description;
};

namespace accessible {

using Node = AccessibleTree::Node;

// One instance layout for every role (atk_interfaces.h gives each its type).
struct WidgetAccessible {
  AtkObject parent;
  Node* node;
};

Node* nodeOf(gpointer object);

// The role a widget of a window takes, if any: a field is an entry, a
// button a push button, the picture an image, a box with words in its label
// a label; any other box is decoration, and left out.
bool roleOfWidget(Fl_Widget& widget, Role& role);

// A node for `widget` (none for the application) under `parent`, named
// `name`, with what it shows now taken for what was sent.
std::unique_ptr<Node> makeNode(Role role, Fl_Widget* widget, Node* parent, const char* name);
// Detaches the node and its children from their objects, which may outlive
// them in the bridge's hands, and lets go of the node's own references.
void forget(Node& node);

// The tree that an object's root was given to (by the tree itself).
void attachTree(Node& root, AccessibleTree& tree);
AccessibleTree* treeOf(gpointer object);

// The field an object stands for, if it stands for one.
Fl_Input_* fieldOf(gpointer object);
std::u32string textOf(const Fl_Input_& field);
// The caret, in characters.
int caretOf(const Fl_Input_& field);

bool isShowing(Fl_Widget& widget);
bool isActiveWindow(const AccessibleTree& tree, Fl_Window& window);
bool hasFocus(const AccessibleTree& tree, Fl_Widget& widget);

}  // namespace accessible
