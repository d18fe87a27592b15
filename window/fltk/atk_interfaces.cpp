#include "atk_interfaces.h"

#include <FL/Fl.H>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "field_text.h"
#include "picture_frame.h"

namespace accessible {

namespace {

using field_text::utf8Of;

struct WidgetAccessibleClass {
  AtkObjectClass parent;
};

// --- AtkObject

gint nChildren(AtkObject* object) {
  Node* node = nodeOf(object);
  return node != nullptr ? static_cast<gint>(node->children.size()) : 0;
}

AtkObject* refChild(AtkObject* object, gint index) {
  Node* node = nodeOf(object);
  if (node == nullptr || index < 0 || index >= static_cast<gint>(node->children.size())) return nullptr;
  return static_cast<AtkObject*>(g_object_ref(node->children[static_cast<std::size_t>(index)]->object));
}

gint indexInParent(AtkObject* object) {
  Node* node = nodeOf(object);
  if (node == nullptr || node->parent == nullptr) return -1;
  const auto& siblings = node->parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == node) return static_cast<gint>(i);
  return -1;
}

AtkStateSet* refStateSet(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  Node* node = nodeOf(object);
  if (node == nullptr) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  const AccessibleTree* tree = treeOf(object);
  if (node->widget == nullptr || tree == nullptr) return states;
  Fl_Widget& widget = *node->widget;
  if (widget.visible_r() || widget.as_window() != nullptr) atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  if (isShowing(widget)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  if (widget.active_r()) {
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
  }
  switch (node->role) {
    case Role::frame:
    case Role::alert:
      if (isActiveWindow(*tree, *widget.as_window())) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
      if (node->role == Role::alert) atk_state_set_add_state(states, ATK_STATE_MODAL);
      break;
    case Role::entry:
      atk_state_set_add_state(states, ATK_STATE_EDITABLE);
      atk_state_set_add_state(states, ATK_STATE_SINGLE_LINE);
      [[fallthrough]];
    case Role::pushButton:
    case Role::image:
      if (widget.visible_focus()) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
      if (hasFocus(*tree, widget)) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
      break;
    case Role::application:
    case Role::label:
      break;
  }
  return states;
}

void widgetAccessibleClassInit(gpointer klass, gpointer) {
  auto* objectClass = static_cast<AtkObjectClass*>(klass);
  objectClass->get_n_children = nChildren;
  objectClass->ref_child = refChild;
  objectClass->get_index_in_parent = indexInParent;
  objectClass->ref_state_set = refStateSet;
}

// --- AtkComponent: where a widget stands, and the focus

void extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates) {
  *x = *y = *width = *height = 0;
  Node* node = nodeOf(component);
  if (node == nullptr || node->widget == nullptr) return;
  Fl_Widget& widget = *node->widget;
  *width = widget.w();
  *height = widget.h();
  Fl_Window* window = widget.as_window();
  if (window != nullptr) {
    if (coordinates == ATK_XY_SCREEN) {
      *x = window->x();
      *y = window->y();
    }
    return;
  }
  *x = widget.x();
  *y = widget.y();
  window = widget.top_window();
  if (coordinates == ATK_XY_SCREEN && window != nullptr) {
    *x += window->x();
    *y += window->y();
  }
}

void scheduleSyncFor(gpointer object) {
  if (AccessibleTree* tree = treeOf(object); tree != nullptr) tree->syncSoon();
}

gboolean grabFocus(AtkComponent* component) {
  Node* node = nodeOf(component);
  if (node == nullptr || node->widget == nullptr) return FALSE;
  if (!node->widget->take_focus()) return FALSE;
  scheduleSyncFor(component);
  return TRUE;
}

void componentInit(gpointer interface, gpointer) {
  auto* component = static_cast<AtkComponentIface*>(interface);
  component->get_extents = extents;
  component->grab_focus = grabFocus;
}

// --- AtkAction: a button's click, done in the toolkit's loop, never inside
// the bus's call (Run's click returns only when its run ends).

void pressNow(void* widget) {
  auto* button = static_cast<Fl_Widget*>(widget);
  if (button->active_r() && button->visible_r()) button->do_callback();
}

gboolean doAction(AtkAction* action, gint index) {
  Node* node = nodeOf(action);
  if (node == nullptr || index != 0 || !node->widget->active_r()) return FALSE;
  Fl::add_timeout(0.0, pressNow, node->widget);
  return TRUE;
}

gint nActions(AtkAction*) { return 1; }
const gchar* actionName(AtkAction*, gint index) { return index == 0 ? "click" : nullptr; }
const gchar* actionDescription(AtkAction*, gint index) { return index == 0 ? "Presses the button" : nullptr; }

void actionInit(gpointer interface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(interface);
  action->do_action = doAction;
  action->get_n_actions = nActions;
  action->get_name = actionName;
  action->get_description = actionDescription;
}

// --- AtkText: a field's text and caret, one run of no attributes, one line

gchar* textBetween(AtkText* object, gint start, gint end) {
  const Fl_Input_* field = fieldOf(object);
  return field != nullptr ? utf8Of(textOf(*field), start, end) : g_strdup("");
}

gint characterCount(AtkText* object) {
  const Fl_Input_* field = fieldOf(object);
  return field != nullptr ? static_cast<gint>(textOf(*field).size()) : 0;
}

gunichar characterAt(AtkText* object, gint offset) {
  const Fl_Input_* field = fieldOf(object);
  if (field == nullptr) return 0;
  const std::u32string characters = textOf(*field);
  return offset >= 0 && offset < static_cast<gint>(characters.size())
             ? static_cast<gunichar>(characters[static_cast<std::size_t>(offset)])
             : 0;
}

gint caretOffset(AtkText* object) {
  const Fl_Input_* field = fieldOf(object);
  return field != nullptr ? caretOf(*field) : 0;
}

gboolean setCaretOffset(AtkText* object, gint offset) {
  Fl_Input_* field = fieldOf(object);
  if (field == nullptr) return FALSE;
  field->position(field_text::byteOffset(field->value(), field->size(), std::max(offset, 0)));
  scheduleSyncFor(object);
  return TRUE;
}

// A single character asked for is that character; any larger unit (word,
// sentence, line, paragraph) is the whole of the one-line field.
gchar* piece(AtkText* object, gint offset, bool character, gint* start, gint* end) {
  const Fl_Input_* field = fieldOf(object);
  const std::u32string characters = field != nullptr ? textOf(*field) : std::u32string();
  const gint length = static_cast<gint>(characters.size());
  if (character) {
    *start = std::clamp(offset, 0, length);
    *end = std::min(*start + 1, length);
  } else {
    *start = 0;
    *end = length;
  }
  return utf8Of(characters, *start, *end);
}

gchar* stringAtOffset(AtkText* object, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  return piece(object, offset, granularity == ATK_TEXT_GRANULARITY_CHAR, start, end);
}

gchar* textAtOffset(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  return piece(object, offset, boundary == ATK_TEXT_BOUNDARY_CHAR, start, end);
}

AtkAttributeSet* runAttributes(AtkText* object, gint, gint* start, gint* end) {
  *start = 0;
  *end = characterCount(object);
  return nullptr;
}

AtkAttributeSet* defaultAttributes(AtkText*) { return nullptr; }

gint nSelections(AtkText* object) {
  const Fl_Input_* field = fieldOf(object);
  return field != nullptr && field->mark() != field->position() ? 1 : 0;
}

gchar* selection(AtkText* object, gint index, gint* start, gint* end) {
  *start = *end = 0;
  const Fl_Input_* field = fieldOf(object);
  if (field == nullptr || index != 0 || field->mark() == field->position()) return nullptr;
  *start = field_text::characterOffset(field->value(), field->size(), std::min(field->mark(), field->position()));
  *end = field_text::characterOffset(field->value(), field->size(), std::max(field->mark(), field->position()));
  return utf8Of(textOf(*field), *start, *end);
}

void textInit(gpointer interface, gpointer) {
  auto* text = static_cast<AtkTextIface*>(interface);
  text->get_text = textBetween;
  text->get_character_count = characterCount;
  text->get_character_at_offset = characterAt;
  text->get_caret_offset = caretOffset;
  text->set_caret_offset = setCaretOffset;
  text->get_string_at_offset = stringAtOffset;
  text->get_text_at_offset = textAtOffset;
  text->get_run_attributes = runAttributes;
  text->get_default_attributes = defaultAttributes;
  text->get_n_selections = nSelections;
  text->get_selection = selection;
}

// --- AtkImage: the picture, described by its name

const gchar* imageDescription(AtkImage* image) { return atk_object_get_name(reinterpret_cast<AtkObject*>(image)); }

void imageSize(AtkImage* image, gint* width, gint* height) {
  *width = *height = 0;
  Node* node = nodeOf(image);
  if (node == nullptr) return;
  const auto& picture = static_cast<const PictureFrame&>(*node->widget);
  *width = picture.interiorW();
  *height = picture.interiorH();
}

void imagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coordinates) {
  gint width = 0;
  gint height = 0;
  extents(reinterpret_cast<AtkComponent*>(image), x, y, &width, &height, coordinates);
}

// The picture in words, counted when a reader asks: never sent on its own.
const gchar* pictureDescription(AtkObject* object) {
  Node* node = nodeOf(object);
  const AccessibleTree* tree = treeOf(object);
  if (node == nullptr || tree == nullptr) return "";
  node->description = tree->describePicture();
  return node->description.c_str();
}

void imageClassInit(gpointer klass, gpointer) {
  static_cast<AtkObjectClass*>(klass)->get_description = pictureDescription;
}

void imageInit(gpointer interface, gpointer) {
  auto* image = static_cast<AtkImageIface*>(interface);
  image->get_image_description = imageDescription;
  image->get_image_size = imageSize;
  image->get_image_position = imagePosition;
}

void noMethods(gpointer, gpointer) {}

// A type registered once for the process, found again by its name.
GType typeNamed(const char* name, GType parent, GClassInitFunc classInit,
                std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
  if (const GType known = g_type_from_name(name); known != 0) return known;
  const GTypeInfo info{sizeof(WidgetAccessibleClass), nullptr, nullptr, classInit, nullptr, nullptr,
                       sizeof(WidgetAccessible),      0,       nullptr, nullptr};
  const GType type = g_type_register_static(parent, name, &info, GTypeFlags{});
  for (const auto& [interface, init] : interfaces) {
    const GInterfaceInfo interfaceInfo{init, nullptr, nullptr};
    g_type_add_interface_static(type, interface, &interfaceInfo);
  }
  return type;
}

GType widgetType() {
  return typeNamed("PelmorWidgetAccessible", ATK_TYPE_OBJECT, widgetAccessibleClassInit,
                   {{ATK_TYPE_COMPONENT, componentInit}});
}

}  // namespace

GType typeFor(Role role) {
  switch (role) {
    case Role::frame:
    case Role::alert:
      return typeNamed("PelmorWindowAccessible", widgetType(), nullptr, {{ATK_TYPE_WINDOW, noMethods}});
    case Role::pushButton:
      return typeNamed("PelmorButtonAccessible", widgetType(), nullptr, {{ATK_TYPE_ACTION, actionInit}});
    case Role::entry:
      return typeNamed("PelmorEntryAccessible", widgetType(), nullptr, {{ATK_TYPE_TEXT, textInit}});
    case Role::image:
      return typeNamed("PelmorImageAccessible", widgetType(), imageClassInit, {{ATK_TYPE_IMAGE, imageInit}});
    case Role::application:
    case Role::label:
      break;
  }
  return widgetType();
}

void cancelPress(Fl_Widget& button) { Fl::remove_timeout(pressNow, &button); }

}  // namespace accessible
