#pragma once
// Runs a form modally in a test: `act` works its controls (clicking OK or
// Cancel, or not) while the form is shown; the result is the form's modal
// result (1 OK, 2 Cancel).
#include <functional>

#include "platform/Dialogs.h"
#include "platform/Forms.h"

template <class Form>
int RunDialog(Form& form, const std::function<void(Form&)>& act) {
  SetModalHandler([&](QWidget*) {
    act(form);
    return form.result();
  });
  const int result = form.ShowModal();
  SetModalHandler(nullptr);
  return result;
}
