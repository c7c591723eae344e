import { useId } from 'react';

/**
 * Ids for the elements that show each row's name in one list. A row's buttons keep their own short
 * names ("Delete") and point at their row's name as their accessible description, so a screen
 * reader says which row a button acts on after the button's name, without the name shown twice.
 */
export function useRowNameIds(): (row: number) => string {
  const list = useId();
  return (row) => `${list}row${row}`;
}
