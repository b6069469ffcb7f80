/*
 * Stacks widgets in a column inside a scroll area; a trailing stretch keeps them at the top, so
 * Add inserts just before it.
 */
#include "GroupStack.h"

#include <QVBoxLayout>

GroupStack::GroupStack(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  layout_ = new QVBoxLayout(content);
  layout_->setContentsMargins(2, 2, 2, 2);
  layout_->setSpacing(2);
  layout_->addStretch(1);
  setWidget(content);
}

void GroupStack::Add(QWidget* widget) { layout_->insertWidget(layout_->count() - 1, widget); }
