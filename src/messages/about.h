#pragma once
// The About box.

// "About Torvik": the version, a button to the maker's web page and Close.
// Returns 2.
int ABOUTTORVIK();
// Shows the maker's web page in the browser; the About box stays. Returns 2.
int WEBSITE();

constexpr const char* TORVIK_WEBSITE = "https://www.ostrigal.example/torvik";
