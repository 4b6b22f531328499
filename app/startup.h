#pragma once
// How the program comes up, shared by rakumore and rakumore-driver so that
// scripts see exactly what the operator sees.

namespace app
{

// Makes every window of the program known by its name.
void registerAllForms();
// Loads the main window (which creates the work windows, hidden) and shows it.
void startProgram();

} // namespace app
