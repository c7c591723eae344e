import { Ban, CircleHelp, Crown, Eye, Pencil, ShieldCheck, type LucideIcon } from 'lucide-react';
import { cn } from '@/lib/cn';
import type { PermissionIconKind } from './tones';

const icons: Readonly<Record<PermissionIconKind, LucideIcon>> = {
  owner: Crown,
  folderAdmin: ShieldCheck,
  write: Pencil,
  read: Eye,
  none: Ban,
  unknown: CircleHelp,
};

export function PermissionIcon({ kind, className }: { kind: PermissionIconKind; className?: string }) {
  const Icon = icons[kind];
  return <Icon aria-hidden="true" className={cn('size-3.5 shrink-0', className)} />;
}
