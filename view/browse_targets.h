// The browse strip's targets: the commands of menu 3680. The steps to them
// are the editing tools' (reached through the view's tool hooks).
#pragma once

constexpr int kBrowsePages = 9570;
constexpr int kBrowseHeadings = 9571;
constexpr int kBrowseFormFields = 9572;
constexpr int kBrowseFormFieldResults = 9573;
constexpr int kBrowseFields = 9574;
constexpr int kBrowseTables = 9575;
constexpr int kBrowseObjects = 9576;
constexpr int kBrowseEntries = 9577;
constexpr int kBrowsePictures = 9578;
