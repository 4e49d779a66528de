// One step of the design view: while a page is edited (design mode), the
// page's root process runs only when something asks for a new picture of the
// page: a page opened for design, a click or a drag on the main screen. A
// step runs the root once with the sprites recorded afresh and draws the
// screen. A step asked for while one is under way (a script that clicks, a
// redraw inside the step) does nothing.
#pragma once

namespace vorda {

// Clears the interpreter's preemption; then, when there is a root process
// and no step is under way: records sprites for one frame, empties the
// display list, runs the root for one slice and draws the screen.
void DesignStep();

}  // namespace vorda
