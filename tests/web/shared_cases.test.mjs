// The shared table of cases on the pages at 100 %, one CSS pixel a device
// pixel, against the desktop windows at 100 % (see shared_cases.mjs).
import { desktopDir } from './harness.mjs';
import { playTheCases } from './shared_cases.mjs';

playTheCases(1, desktopDir);
