// Installs the view layer's entries of the document model's notifications.
#pragma once

void InstallViewNotifications();
