#pragma once
// The zoom view (F2): 26 degrees of latitude by 52 of longitude around the selected satellite,
// drawn from the detailed coastline set over the empty framed map, following the satellite
// about every 1.25 seconds until Esc.

// Runs the view; returns when Esc has been read, with the world map back and legend 1 shown.
// DisplayMode is MODE_ZOOM from the start and stays so.
void run_zoom_view();
