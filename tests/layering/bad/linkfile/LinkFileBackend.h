#pragma once
// A header linkfile keeps to itself.
