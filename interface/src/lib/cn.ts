import { clsx, type ClassValue } from 'clsx';
import { twMerge } from 'tailwind-merge';

/** Joins class parts and lets a later utility override an earlier one for the same property. */
export function cn(...parts: ClassValue[]): string {
  return twMerge(clsx(parts));
}
