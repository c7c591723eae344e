import type { ReactNode } from 'react';
import { cn } from '@/lib/cn';
import { Button } from './button';

export interface IconButtonProps {
  label: string;
  onClick?: () => void;
  disabled?: boolean;
  destructive?: boolean;
  children: ReactNode;
}

export function IconButton({ label, onClick, disabled, destructive = false, children }: IconButtonProps) {
  return (
    <Button
      type="button"
      variant="ghost"
      size="icon"
      aria-label={label}
      title={label}
      onClick={onClick}
      disabled={disabled}
      className={cn(destructive && 'text-destructive hover:bg-destructive/10')}
    >
      {children}
    </Button>
  );
}
