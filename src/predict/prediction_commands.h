#pragma once
// The two prediction commands of the tracking screen. Each makes one run for the selected
// satellite, then shows its listing in the viewer; they return with the tracking screen.

// F4: the coming orbits plotted on the map in the selected satellite's colour for 14 to 15
// revolutions (or until Esc), with their points kept for the globe view and the acquisition
// windows drawn; the satellite's marker stands at its last tracked place during the run.
void run_orbit_preview();

// Shift-F4: only the acquisition windows, until Esc; every track starts afresh afterwards.
void run_acquisition_windows();
