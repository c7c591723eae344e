import { create } from 'zustand';

/**
 * The store of an area whose pages are still to come: it only knows how to
 * return to its initial state, which the shell asks for when a session ends.
 */
export function createAreaStore() {
  return create<{ reset: () => void }>()(() => ({ reset: () => {} }));
}
