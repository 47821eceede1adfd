#pragma once

// Creates the program's nineteen windows, hidden, in their fixed order. The creation
// handlers run as each window is made, so every start-up read, and the message box of any
// that fails, comes before the title window is shown.
void createWindowSet();
