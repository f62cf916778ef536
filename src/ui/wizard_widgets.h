#pragma once
// The pieces every page of the configuration wizard is made of: a bold title, the page's
// content, and its buttons in a row at the bottom right.
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <string_view>

#include "ui/qt_text.h"

namespace plumeroc::ui {

inline QWidget* wizardPage(std::string_view title, QVBoxLayout*& layout) {
  auto* page = new QWidget;
  auto* label = new QLabel(qs(title), page);
  QFont bold = label->font();
  bold.setPointSize(bold.pointSize() + 3);
  bold.setBold(true);
  label->setFont(bold);
  layout = new QVBoxLayout(page);
  layout->addWidget(label);
  return page;
}

inline QPushButton* wizardButton(std::string_view text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(qs(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

inline QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

}  // namespace plumeroc::ui
