// The shared table of cases on the pages at a device pixel ratio of 2 (a
// high-density screen, or the browser's zoom at 200 %), against the desktop
// windows at a device pixel ratio of 2: the drawings are made anew at twice
// the pixels, not enlarged, on both (see shared_cases.mjs).
import { desktopDirRatio2 } from './harness.mjs';
import { playTheCases } from './shared_cases.mjs';

playTheCases(2, desktopDirRatio2);
