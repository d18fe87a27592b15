#pragma once

// Fixes the toolkit's global options (the focus box, dragging text,
// tooltips, ...) at the values this program wants, before any widget asks
// for them. Asked first, the toolkit would read them from preference files
// of the system and of the user, and write those files back, making them
// and their folders where they are missing: this program reads and writes
// no files. Called once, before the first widget is made.
void fixToolkitOptions();
