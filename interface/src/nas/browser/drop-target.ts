import type { DragEvent } from 'react';

/** The handlers that make an element take dropped entries; the text read is checked by the caller. */
export function nasDropTarget(onDropText: (text: string) => void) {
  return {
    onDragOver: (event: DragEvent) => {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
    },
    onDrop: (event: DragEvent) => {
      event.preventDefault();
      onDropText(event.dataTransfer.getData('text/plain'));
    },
  };
}
