#pragma once

// Registers the object templates of the window framework: "DialogSystem" and the dialog and notice
// its pools are made from ("DialogSystem/Dialog", "DialogSystem/Notify").
void RegisterWindowTemplates();
